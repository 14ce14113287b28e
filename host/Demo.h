#pragma once

#include "host/HostState.h"
#include "host/InputQueue.h"
#include "runtime/IFileSystem.h"

// Demo recording and playback over "demo.dat": the file is opened at
// start-up, stepped at every tick and closed at shutdown.
class CDemo {
public:
    explicit CDemo(DemoState& state) : m_state(state) {}

    // Opens the file for the record or play flag (nothing when neither is
    // set). A file that fails to open, or is too short to play, leaves the
    // tool running without a demo, with one line saying so.
    void open(Tavrix::IFileSystem& fileSystem);
    // Called at the start of every tick, before the queue reaches the game.
    void step(InputQueue& queue);
    void close(Tavrix::IFileSystem& fileSystem);

private:
    DemoState& m_state;
};
