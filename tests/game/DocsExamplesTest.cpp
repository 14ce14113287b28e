/*
 * Runs every Lua code block from docs/scripting.md as the main script of a fresh GameHarness for
 * 130 ticks, with key, mouse and click input at ticks 5 and 6. Each example gets the same small
 * set of script, image and sound assets and metadata, so examples that require a font module, load
 * images or play a sound have something to find. The test passes when the game is still running
 * after each example.
 */
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Tavrix;
using namespace GameTest;

namespace {

std::vector<std::string> luaExamples(const std::string& markdown) {
    std::vector<std::string> examples;
    const std::string open = "```lua\n", close = "```";
    // Each search resumes after the previous closing fence, so the blocks are collected in
    // document order.
    for (size_t at = markdown.find(open); at != std::string::npos; at = markdown.find(open, at)) {
        at += open.size();
        const size_t end = markdown.find(close, at);
        // A block whose closing fence is missing ends the scan, and that partial block is not
        // used.
        if (end == std::string::npos)
            break;
        examples.push_back(markdown.substr(at, end - at));
        at = end + close.size();
    }
    return examples;
}

} // namespace

// Every example in the scripting guide runs as a main.lua without a fault,
// through ticks, frames and a bit of input.
TEST(DocsExamplesTest, EveryExampleRuns) {
    std::ifstream file(std::string(SOURCE_DIR) + "/docs/scripting.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<std::string> examples = luaExamples(text.str());
    // Needing at least eight blocks catches a guide that is missing or no longer tagged as lua,
    // which would otherwise pass with nothing run.
    ASSERT_GE(examples.size(), 8u);
    for (const std::string& example : examples) {
        // On failure the offending example's source is printed with the error.
        SCOPED_TRACE(example);
        GameHarness harness(example);
        harness.package.addScript("font.lua", "return { hello = function() return 'hello' end }");
        harness.package.addImage("player.tex", 16, 16);
        harness.package.addImage("coin.tex", 96, 12);
        harness.package.addSound("blip.snd", 1, 8, 22050, std::vector<unsigned char>(100, 20));
        harness.package.meta().setValue("name", CVariant(CString("demo")));
        harness.package.meta().setValue("version", CVariant(1LL));
        harness.start();
        for (int tick = 0; tick < 130; ++tick) {
            std::vector<CInputEvent> events;
            if (tick == 5)
                events = {CInputEvent::generateKeyEvent(44, true), CInputEvent::generateKeyEvent(11, true),
                          CInputEvent::generateFocusEvent(eFocusElement_Mouse, true),
                          CInputEvent::generateMouseMovementEvent(0, 0, 10, 20),
                          CInputEvent::generateMouseButtonEvent(eMouseButton_Left, true)};
            // Releases the left button pressed at tick 5, so examples see both a press and a
            // release.
            if (tick == 6)
                events = {CInputEvent::generateKeyEvent(13, true), CInputEvent::generateKeyEvent(14, true),
                          CInputEvent::generateMouseButtonEvent(eMouseButton_Left, false)};
            harness.tick(events);
            harness.render();
            harness.game->getSoundMixer()->mix();
        }
        EXPECT_TRUE(harness.game->isRunning()) << harness.game->getLastError();
    }
}
