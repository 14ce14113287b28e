/*
 * Runs the demo project's real scripts from the source tree through GameHarness for 240 ticks,
 * with key, focus, mouse-move and click input at fixed ticks. It checks that the game keeps
 * running with no errors, that some mixed sample is non-zero, and how many render lists and
 * acquisitions the renderer recorded.
 */
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Tavrix;
using namespace GameTest;

namespace {

std::string readProjectFile(const char* name) {
    // SOURCE_DIR is expected from the build, so the test reads the project files as they are in
    // the source tree.
    std::ifstream file(std::string(SOURCE_DIR) + "/projects/demo/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// The sample project's scripts, with stand-in art and sound of the real
// sizes, played through keys, mouse and clicks without a script fault.
TEST(DemoProjectTest, PlaysThroughInputWithoutFaults) {
    GameHarness harness(readProjectFile("main.lua"));
    harness.package.addScript("font.lua", readProjectFile("font.lua"));
    harness.package.addImage("player.tex", 16, 16);
    harness.package.addImage("orb.tex", 16, 16);
    harness.package.addImage("coin.tex", 96, 12);
    harness.package.addImage("font.tex", 96, 32);
    // Every byte is 40, so any sound that plays produces non-zero output; the 8-bit sounds have
    // 400 frames and the 16-bit one has 200.
    const std::vector<unsigned char> tone(400, 40);
    harness.package.addSound("blip.snd", 1, 8, 22050, tone);
    harness.package.addSound("ping.snd", 1, 16, 44100, tone);
    harness.package.addSound("coin.snd", 1, 8, 22050, tone);
    harness.package.meta().setValue("title", CVariant(CString("Coin run")));
    harness.package.meta().setValue("version", CVariant(1LL));
    harness.start();

    ISoundMixer* mixer = harness.game->getSoundMixer();
    bool heard = false;
    // mix is called once per tick so that sounds started by the script are actually rendered into
    // the buffer being checked.
    for (int tick = 0; tick < 240; ++tick) {
        std::vector<CInputEvent> events;
        if (tick == 10)
            events = {CInputEvent::generateKeyEvent(79, true), CInputEvent::generateKeyEvent(26, true)};
        if (tick == 60)
            events = {CInputEvent::generateKeyEvent(79, false), CInputEvent::generateKeyEvent(44, true)};
        if (tick == 90)
            events = {CInputEvent::generateFocusEvent(eFocusElement_Mouse, true),
                      CInputEvent::generateMouseMovementEvent(0, 0, 300, 200),
                      CInputEvent::generateMouseButtonEvent(eMouseButton_Left, true)};
        harness.tick(events);
        harness.render();
        mixer->mix();
        const int16_t* samples = reinterpret_cast<const int16_t*>(mixer->getBuffer());
        // getBufferSize is in bytes, so it is halved to count int16 samples; the scan stops at the
        // first non-zero one.
        for (uint32_t i = 0; i < mixer->getBufferSize() / 2 && !heard; ++i)
            heard = samples[i] != 0;
    }
    EXPECT_TRUE(harness.game->isRunning()) << harness.game->getLastError();
    EXPECT_TRUE(harness.errors().empty());
    EXPECT_TRUE(heard);
    // 240 render lists means one per render call.
    EXPECT_EQ(harness.renderer.lists.size(), 240u);
    EXPECT_EQ(harness.renderer.acquisitions.size(), 4u);
}
