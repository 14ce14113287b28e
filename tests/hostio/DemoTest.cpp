/*
 * Tests CDemo, which on each tick either appends the tick's input queue to demo.dat or replaces it
 * from that file, using an in-memory file system that counts opens, reads and closes. A record is
 * a four-byte little-endian frame number, a count byte and that many raw CInputEvent structures;
 * only ticks with events get one. open must follow setting the record or play flag, step runs once
 * per tick, and close ends it. Each bad or missing file tested prints one line and leaves the game
 * on live input.
 */
#include "host/Demo.h"

#include "MemoryFileSystem.h"
#include "runtime/CInputEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

using Tavrix::CInputEvent;

namespace {

using Bytes = std::vector<uint8_t>;
using Schedule = std::map<uint32_t, InputQueue>; // tick -> live events polled before it
using Deliveries = std::map<uint32_t, Bytes>;    // tick -> bytes of the events the game got

// memcpy is skipped for an empty queue, whose data() may be null.
Bytes bytesOf(const InputQueue& events) {
    Bytes bytes(events.size() * sizeof(CInputEvent));
    if (!events.empty())
        std::memcpy(bytes.data(), events.data(), bytes.size());
    return bytes;
}

// Frame 10 is written as bytes 0A 00 00 00, then the count in one byte, then the events.
void appendRecord(Bytes& file, uint32_t frame, const InputQueue& events) {
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(frame >> (8 * i)));
    file.push_back(static_cast<uint8_t>(events.size()));
    const Bytes payload = bytesOf(events);
    file.insert(file.end(), payload.begin(), payload.end());
}

// Each event gets a different new X, so any reordering shows in the bytes.
InputQueue movements(int first, int count) {
    InputQueue events;
    for (int i = first; i < first + count; ++i)
        events.push_back(CInputEvent::generateMouseMovementEvent(0.0f, 0.0f, static_cast<float>(i), 1.0f));
    return events;
}

const CInputEvent kKeyDown = CInputEvent::generateKeyEvent(4, true);
const CInputEvent kKeyUp = CInputEvent::generateKeyEvent(4, false);

// The example recording: a key pressed before tick 10, released before tick 12.
Bytes exampleFile() {
    Bytes file;
    appendRecord(file, 10, {kKeyDown});
    appendRecord(file, 12, {kKeyUp});
    return file;
}

class DemoTest : public testing::Test {
protected:
    // Ticks as the main loop runs them: live events are translated only while
    // no demo plays, then the demo step, then the queue goes to the game.
    Deliveries runTicks(uint32_t ticks, const Schedule& live = {}) {
        Deliveries delivered;
        InputQueue queue;
        for (uint32_t tick = 1; tick <= ticks; ++tick) {
            const auto arriving = live.find(tick);
            if (!state.play && arriving != live.end())
                queue.insert(queue.end(), arriving->second.begin(), arriving->second.end());
            demo.step(queue);
            // Only ticks that ended with events are reported, as raw bytes for exact comparison.
            if (!queue.empty())
                delivered[tick] = bytesOf(queue);
            queue.clear();
        }
        return delivered;
    }

    Deliveries record(uint32_t ticks, const Schedule& live) {
        state.record = true;
        demo.open(fs);
        Deliveries delivered = runTicks(ticks, live);
        demo.close(fs);
        return delivered;
    }

    // Returns what open printed; with no bytes given, demo.dat stays absent.
    std::string openForPlaying(const std::optional<Bytes>& file) {
        if (file)
            fs.files["demo.dat"] = *file;
        state.play = true;
        testing::internal::CaptureStdout();
        demo.open(fs);
        return testing::internal::GetCapturedStdout();
    }

    MemoryFileSystem fs;
    DemoState state;
    CDemo demo{state};
};

TEST_F(DemoTest, RecordsOneRecordPerTickWithEventsInTheFileLayout) {
    const Deliveries delivered = record(15, {{10, {kKeyDown}}, {12, {kKeyUp}}});
    EXPECT_EQ(fs.files.at("demo.dat"), exampleFile());
    // 74 bytes is two records of 4 + 1 + 32, so a CInputEvent takes 32 bytes.
    EXPECT_EQ(fs.files.at("demo.dat").size(), 74u);
    EXPECT_EQ(delivered, (Deliveries{{10, bytesOf({kKeyDown})}, {12, bytesOf({kKeyUp})}}));
    // The counter advances once per stepped tick, and closing releases the file.
    EXPECT_EQ(state.frameCounter, 15u);
    EXPECT_EQ(fs.closes, 1);
    EXPECT_EQ(state.file, nullptr);
}

TEST_F(DemoTest, RecordsEverythingQueuedSinceTheLastTickUnderOneFrame) {
    // Three events at tick 2 go under one frame; ticks 1 and 3 have none and write nothing.
    record(3, {{2, {kKeyDown, kKeyUp, kKeyDown}}});
    Bytes expected;
    appendRecord(expected, 2, {kKeyDown, kKeyUp, kKeyDown});
    EXPECT_EQ(fs.files.at("demo.dat"), expected);
}

TEST_F(DemoTest, PlaysTheExampleAtItsTicksThenHandsBackToLiveInput) {
    EXPECT_EQ(openForPlaying(exampleFile()), "");
    // Open has already read the first record's frame number.
    EXPECT_EQ(state.nextFrame, 10u);

    const CInputEvent live = CInputEvent::generateKeyEvent(9, true);
    // The event at tick 5 arrives during playback and is dropped; the one at tick 14 comes after
    // the last record at 12 and is delivered.
    const Deliveries delivered = runTicks(20, {{5, {live}}, {14, {live}}});

    // Live input before the end of the file never reaches the game.
    EXPECT_EQ(delivered,
              (Deliveries{{10, bytesOf({kKeyDown})}, {12, bytesOf({kKeyUp})}, {14, bytesOf({live})}}));
    EXPECT_FALSE(state.play);
    EXPECT_EQ(state.frameCounter, 12u) << "the counter stops with playback";
    EXPECT_NE(state.file, nullptr) << "the file stays open until shutdown";
    // A second close does not close the file again.
    demo.close(fs);
    EXPECT_EQ(fs.closes, 1);
    demo.close(fs);
    EXPECT_EQ(fs.closes, 1);
}

TEST_F(DemoTest, HoldsEventsPastTheRecordLimitForTheNextTicksAndPlaysThemBackAlike) {
    const InputQueue burst = movements(0, 600);
    const InputQueue lateArrivals = movements(1000, 2);
    // 600 events exceed the 255 a count byte holds: 255 go at tick 1, 255 at tick 2, and the last
    // 90 with the 2 late arrivals at tick 3.
    const Deliveries live = record(5, {{1, burst}, {2, lateArrivals}});

    // Held events go ahead of the ones that arrived since, so order is kept.
    const InputQueue firstTick(burst.begin(), burst.begin() + 255);
    const InputQueue secondTick(burst.begin() + 255, burst.begin() + 510);
    InputQueue thirdTick(burst.begin() + 510, burst.end());
    thirdTick.insert(thirdTick.end(), lateArrivals.begin(), lateArrivals.end());
    EXPECT_EQ(live, (Deliveries{{1, bytesOf(firstTick)}, {2, bytesOf(secondTick)}, {3, bytesOf(thirdTick)}}));

    Bytes expectedFile;
    appendRecord(expectedFile, 1, firstTick);
    appendRecord(expectedFile, 2, secondTick);
    appendRecord(expectedFile, 3, thirdTick);
    EXPECT_EQ(fs.files.at("demo.dat"), expectedFile);

    // A fresh player reads the file just recorded and, with no live input, must deliver the same
    // events at the same ticks.
    DemoState playState;
    CDemo player(playState);
    playState.play = true;
    player.open(fs);
    Deliveries played;
    InputQueue queue;
    for (uint32_t tick = 1; tick <= 5; ++tick) {
        player.step(queue);
        if (!queue.empty())
            played[tick] = bytesOf(queue);
        queue.clear();
    }
    EXPECT_EQ(played, live);
}

struct PlaybackCase {
    const char* name;
    std::optional<Bytes> file;           // none: there is no demo.dat
    std::string openLine;                // printed by open
    std::string stepLine;                // printed while stepping
    std::map<uint32_t, size_t> eventsAt; // tick -> events played
};

// Four frame bytes with no count after them.
Bytes frameOnly(uint32_t frame) {
    Bytes file;
    appendRecord(file, frame, {});
    file.pop_back(); // no count byte
    return file;
}

Bytes eventCutShort() {
    Bytes file;
    appendRecord(file, 2, {kKeyDown, kKeyUp});
    // Two events make a 69-byte record; cutting 22 leaves the header, the first event and 10 bytes
    // of the second, so one event plays before the error.
    file.resize(file.size() - 22);
    return file;
}

Bytes sameFrameTwice() {
    Bytes file;
    // Frame numbers must rise strictly, so the repeat is caught after the first record plays.
    appendRecord(file, 3, {kKeyDown});
    appendRecord(file, 3, {kKeyUp});
    return file;
}

class DemoPlayback : public testing::TestWithParam<PlaybackCase> {};

TEST_P(DemoPlayback, EndsWithALineAndNeverTouchesTheFileAfterwards) {
    const PlaybackCase& c = GetParam();
    MemoryFileSystem fs;
    if (c.file)
        fs.files["demo.dat"] = *c.file;
    DemoState state;
    state.play = true;
    CDemo demo(state);

    testing::internal::CaptureStdout();
    demo.open(fs);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.openLine);

    testing::internal::CaptureStdout();
    std::map<uint32_t, size_t> played;
    InputQueue queue;
    for (uint32_t tick = 1; tick <= 15; ++tick) {
        demo.step(queue);
        if (!queue.empty())
            played[tick] = queue.size();
        queue.clear();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.stepLine);
    EXPECT_EQ(played, c.eventsAt);
    EXPECT_FALSE(state.play) << "live input takes over";

    // The read count taken once playback stopped must not grow on another step.
    const int readsAfterStop = fs.opened.empty() ? 0 : fs.opened[0]->reads;
    demo.step(queue);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(fs.opened.empty() ? 0 : fs.opened[0]->reads, readsAfterStop);
    demo.close(fs);
    // Only a file that was opened gets closed.
    EXPECT_EQ(fs.closes, c.file ? 1 : 0);
}

// Problems open can see (no file, fewer than four bytes, a first frame of 0) print on opening; the
// rest print at the tick that reaches the broken record.
INSTANTIATE_TEST_SUITE_P(
    Files, DemoPlayback,
    testing::Values(
        PlaybackCase{
            "Missing", std::nullopt, "Unable to open demo file demo.dat; running without a demo\n", "", {}},
        PlaybackCase{
            "Empty", Bytes{}, "Demo file demo.dat is too short to play; running without a demo\n", "", {}},
        PlaybackCase{"ShorterThanAFrameNumber",
                     Bytes{1, 0, 0},
                     "Demo file demo.dat is too short to play; running without a demo\n",
                     "",
                     {}},
        PlaybackCase{"CountByteMissing",
                     frameOnly(2),
                     "",
                     "Demo file demo.dat ends inside a record at frame 2; playback stopped\n",
                     {}},
        PlaybackCase{"EventCutShort",
                     eventCutShort(),
                     "",
                     "Demo file demo.dat ends inside a record at frame 2; playback stopped\n",
                     {{2, 1}}},
        PlaybackCase{"FrameNumberRepeated",
                     sameFrameTwice(),
                     "",
                     "Demo file demo.dat has a frame number out of order at frame 3; playback stopped\n",
                     {{3, 1}}},
        PlaybackCase{"FrameZero",
                     frameOnly(0),
                     "Demo file demo.dat has a frame number out of order at frame 0; playback stopped\n",
                     "",
                     {}},
        PlaybackCase{"EndsQuietly", exampleFile(), "", "", {{10, 1}, {12, 1}}}),
    [](const testing::TestParamInfo<PlaybackCase>& info) { return std::string(info.param.name); });

TEST_F(DemoTest, RecordingWithoutAFileCarriesOnWithoutADemo) {
    // Failing to create the file clears the record flag, so step passes the queue through, counts
    // no ticks, and there is nothing to close.
    fs.failOpen = true;
    state.record = true;
    testing::internal::CaptureStdout();
    demo.open(fs);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to open demo file demo.dat for recording; running without a demo\n");
    EXPECT_FALSE(state.record);

    InputQueue queue{kKeyDown};
    demo.step(queue);
    EXPECT_EQ(queue.size(), 1u) << "the game still gets its input";
    EXPECT_EQ(state.frameCounter, 0u);
    demo.close(fs);
    EXPECT_EQ(fs.closes, 0);
}

TEST_F(DemoTest, DoesNothingWithoutAFlag) {
    demo.open(fs);
    // All 300 events stay together: the 255 limit applies only while recording.
    InputQueue queue = movements(0, 300);
    demo.step(queue);
    EXPECT_EQ(queue.size(), 300u) << "no record limit without a recording";
    EXPECT_EQ(state.frameCounter, 0u);
    EXPECT_EQ(fs.opens, 0);
}

} // namespace
