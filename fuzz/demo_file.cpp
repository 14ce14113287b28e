// Plays arbitrary bytes as a demo file: playback must never read past the
// file, never deliver more than one record's events at a tick, and always end.
#include "host/Demo.h"

#include "MemoryFileSystem.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFileSystem fileSystem;
    fileSystem.files["demo.dat"].assign(data, data + size);
    DemoState state;
    state.play = true;
    CDemo demo(state);
    demo.open(fileSystem);

    InputQueue queue;
    size_t ticks = 0;
    while (state.play) {
        // Skip the ticks without a record: frame numbers may be far apart.
        if (state.nextFrame > state.frameCounter + 1)
            state.frameCounter = state.nextFrame - 1;
        demo.step(queue);
        if (queue.size() > CDemo::kMaxEventsPerRecord || ++ticks > size + 1)
            __builtin_trap();
        queue.clear();
    }
    demo.step(queue);
    if (!queue.empty())
        __builtin_trap();
    demo.close(fileSystem);
    return 0;
}
