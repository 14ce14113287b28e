#pragma once

#include "host/HostState.h"
#include "host/InputQueue.h"
#include "runtime/IFileSystem.h"

#include <cstdint>

// Demo recording and playback over "demo.dat": the file is opened at
// start-up, stepped at every tick and closed at shutdown.
//
// The file is a sequence of records: frame number (u32, little-endian), event
// count n (u8, 1 to 255), n 32-byte input events. A tick can't record more
// than 255 events, so the step keeps the first 255 in the queue and holds the
// rest back for the next tick; live play and playback therefore deliver the
// same events at the same ticks.
class CDemo {
public:
    static constexpr const char* kFileName = "demo.dat";
    static constexpr size_t kMaxEventsPerRecord = 255;

    explicit CDemo(DemoState& state) : m_state(state) {}

    // Opens the file for the record or play flag (nothing when neither is
    // set). A file that fails to open, or is too short to play, leaves the
    // tool running without a demo, with one line saying so.
    void open(Tavrix::IFileSystem& fileSystem);
    // Called at the start of every tick, before the queue reaches the game.
    void step(InputQueue& queue);
    void close(Tavrix::IFileSystem& fileSystem);

private:
    void openForRecording(Tavrix::IFileSystem& fileSystem);
    void openForPlaying(Tavrix::IFileSystem& fileSystem);
    void recordTick(InputQueue& queue);
    void holdBackOverflow(InputQueue& queue);
    void writeRecord(const InputQueue& queue);
    void playRecord(InputQueue& queue);
    bool readRecordEvents(InputQueue& queue);
    bool readNextFrame();
    void stopIfUnreachable();
    void stopPlaying(const char* reason);

    DemoState& m_state;
    InputQueue m_heldBack; // recording: events past 255, for the next tick
};
