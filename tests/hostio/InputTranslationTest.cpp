/*
 * Tests the host's translation of SDL input into game events. translateSdlEvent updates a
 * CInputState and appends a CInputEvent for each change it finds, and translateMouseButtons
 * derives button events from an SDL button mask. diffInputState compares the parts a new state
 * carries against the current state without writing it. describe turns each queued event into one
 * line of text, so each case reads as the list the game would receive.
 */
#include "host/InputTranslation.h"

#include "runtime/CInputEvent.h"
#include "runtime/CInputState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using Tavrix::CInputEvent;
using Tavrix::CInputState;

namespace {

// One readable line per event, so a case lists what the game would receive.
std::string describe(const CInputEvent& event) {
    // Unknown types print their number, so an unexpected event still shows in a failure.
    char text[128];
    switch (event.getType()) {
    case Tavrix::eInputEvent_Key:
        std::snprintf(text, sizeof(text), "key %d %s", event.getCode(), event.isDown() ? "down" : "up");
        break;
    case Tavrix::eInputEvent_MouseButton:
        std::snprintf(text, sizeof(text), "button %d %s", event.getCode(), event.isDown() ? "down" : "up");
        break;
    case Tavrix::eInputEvent_MouseMovement:
        std::snprintf(text, sizeof(text), "move %g,%g -> %g,%g", event.getOldX(), event.getOldY(),
                      event.getNewX(), event.getNewY());
        break;
    case Tavrix::eInputEvent_Focus:
        std::snprintf(text, sizeof(text), "focus %d %s", event.getCode(), event.isDown() ? "on" : "off");
        break;
    default:
        std::snprintf(text, sizeof(text), "type %d", event.getType());
    }
    return text;
}

std::vector<std::string> describe(const InputQueue& queue) {
    std::vector<std::string> lines;
    for (const CInputEvent& event : queue)
        lines.push_back(describe(event));
    return lines;
}

// Only the window position is set; the rest of the event stays zeroed.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event keyEvent(Uint32 type, int scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDLK_z; // never used: the scancode decides
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// Focus events carry the focus element as their code, taken here from the enum.
const std::string kFocusOn = "focus " + std::to_string(Tavrix::eFocusElement_Mouse) + " on";
const std::string kFocusOff = "focus " + std::to_string(Tavrix::eFocusElement_Mouse) + " off";

struct MotionCase {
    int x, y;
    std::vector<std::string> events; // from a fresh state: at (0, 0), unfocused
};

class MouseMotion : public testing::TestWithParam<MotionCase> {};

TEST_P(MouseMotion, MovesTheViewPositionAndFocusesOnlyStrictlyInsideTheView) {
    const MotionCase& c = GetParam();
    CInputState current;
    InputQueue queue;
    // View y is window y minus 20, e.g. 170 becomes 150; focus needs view x from 1 to 399 and view
    // y from 1 to 299, and the move line comes before the focus line.
    translateSdlEvent(mouseMotion(c.x, c.y), current, queue);
    EXPECT_EQ(describe(queue), c.events);
    // The position is stored whatever the focus, menu bar and beyond included.
    EXPECT_EQ(current.mouseX, static_cast<float>(c.x));
    EXPECT_EQ(current.mouseY, static_cast<float>(c.y - 20));
}

// The cases straddle each edge: x 0 and 400 and view y 0 and 300 stay unfocused, while 1, 399 and
// 299 focus; window y 5 gives view y -15.
INSTANTIATE_TEST_SUITE_P(
    Edges, MouseMotion,
    testing::Values(
        MotionCase{200, 170, {"move 0,0 -> 200,150", kFocusOn}}, MotionCase{0, 100, {"move 0,0 -> 0,80"}},
        MotionCase{1, 100, {"move 0,0 -> 1,80", kFocusOn}},
        MotionCase{399, 100, {"move 0,0 -> 399,80", kFocusOn}}, MotionCase{400, 100, {"move 0,0 -> 400,80"}},
        MotionCase{100, 20, {"move 0,0 -> 100,0"}}, MotionCase{100, 21, {"move 0,0 -> 100,1", kFocusOn}},
        MotionCase{100, 319, {"move 0,0 -> 100,299", kFocusOn}},
        MotionCase{100, 320, {"move 0,0 -> 100,300"}},
        MotionCase{399, 319, {"move 0,0 -> 399,299", kFocusOn}},
        MotionCase{1, 21, {"move 0,0 -> 1,1", kFocusOn}}, MotionCase{100, 5, {"move 0,0 -> 100,-15"}},
        // Window (0, 20) is the stored view position (0, 0): nothing changed.
        MotionCase{0, 20, {}}));

TEST(MouseMotionSequence, ReportsOnlyChangesAgainstTheMergedState) {
    CInputState current;
    InputQueue queue;
    // The first motion brings the state to (200, 150), focused.
    translateSdlEvent(mouseMotion(200, 170), current, queue);
    queue.clear();

    translateSdlEvent(mouseMotion(200, 170), current, queue);
    EXPECT_TRUE(queue.empty()) << "same position, same focus";

    translateSdlEvent(mouseMotion(250, 170), current, queue);
    EXPECT_EQ(describe(queue), (std::vector<std::string>{"move 200,150 -> 250,150"}));
    queue.clear();

    // x 500 lies outside the view, so the move is followed by focus off.
    translateSdlEvent(mouseMotion(500, 170), current, queue);
    EXPECT_EQ(describe(queue), (std::vector<std::string>{"move 250,150 -> 500,150", kFocusOff}));
    EXPECT_FALSE(current.isFocused(Tavrix::eFocusElement_Mouse));
}

struct ButtonCase {
    const char* name;
    Uint32 heldMask; // already merged into the current state
    Uint32 mask;
    std::vector<std::string> events;
    uint8_t buttonsAfter; // bit i: EMouseButton i
};

class MouseButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(MouseButtons, ComeFromTheMaskInMouseButtonOrder) {
    const ButtonCase& c = GetParam();
    CInputState current;
    InputQueue queue;
    // The held mask is merged first and its events discarded, so only the change to the second
    // mask is reported.
    translateMouseButtons(c.heldMask, current, queue);
    queue.clear();
    translateMouseButtons(c.mask, current, queue);
    EXPECT_EQ(describe(queue), c.events);
    EXPECT_EQ(current.mouseButtons, c.buttonsAfter);
}

const Uint32 kAllButtons =
    SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK | SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK;

// SDL's masks put middle before right, but the game numbers left 0, right 1, middle 2, X1 3 and X2
// 4, and events come out in that order.
INSTANTIATE_TEST_SUITE_P(
    Masks, MouseButtons,
    testing::Values(ButtonCase{"Left", 0, SDL_BUTTON_LMASK, {"button 0 down"}, 0x01},
                    ButtonCase{"Right", 0, SDL_BUTTON_RMASK, {"button 1 down"}, 0x02},
                    ButtonCase{"Middle", 0, SDL_BUTTON_MMASK, {"button 2 down"}, 0x04},
                    ButtonCase{"X1", 0, SDL_BUTTON_X1MASK, {"button 3 down"}, 0x08},
                    ButtonCase{"X2", 0, SDL_BUTTON_X2MASK, {"button 4 down"}, 0x10},
                    ButtonCase{
                        "All",
                        0,
                        kAllButtons,
                        {"button 0 down", "button 1 down", "button 2 down", "button 3 down", "button 4 down"},
                        0x1F},
                    ButtonCase{"LeftWhileMiddleHeld",
                               SDL_BUTTON_MMASK,
                               SDL_BUTTON_MMASK | SDL_BUTTON_LMASK,
                               {"button 0 down"},
                               0x05},
                    ButtonCase{"ReleaseAll",
                               kAllButtons,
                               0,
                               {"button 0 up", "button 1 up", "button 2 up", "button 3 up", "button 4 up"},
                               0x00},
                    ButtonCase{"Unchanged", SDL_BUTTON_RMASK, SDL_BUTTON_RMASK, {}, 0x02}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST(MouseButtonEvent, ReadsTheMaskNotTheEventsButton) {
    // SDL has seen no button, so the mask is empty: a press and release that
    // both happened before polling give no event at all.
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    CInputState current;
    InputQueue queue;
    translateSdlEvent(event, current, queue);
    EXPECT_TRUE(queue.empty());
    // The event still marks the button part as set in the current state.
    EXPECT_NE(current.setMask & Tavrix::eInputStatePart_MouseButtons, 0);
}

struct KeyCase {
    const char* name;
    std::vector<std::pair<Uint32, int>> events; // SDL type, scancode
    std::vector<std::string> expected;
};

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, BecomeKeyEventsFromTheScancodesLowByte) {
    const KeyCase& c = GetParam();
    CInputState current;
    InputQueue queue;
    for (const auto& [type, scancode] : c.events)
        translateSdlEvent(keyEvent(type, scancode), current, queue);
    EXPECT_EQ(describe(queue), c.expected);
}

// Each repeated key-down is passed on even while the key is already down; mouse wheel, text and
// window events add nothing.
INSTANTIATE_TEST_SUITE_P(
    Scancodes, Keys,
    testing::Values(
        KeyCase{"Press", {{SDL_KEYDOWN, SDL_SCANCODE_A}}, {"key 4 down"}},
        KeyCase{"Release", {{SDL_KEYUP, SDL_SCANCODE_A}}, {"key 4 up"}},
        KeyCase{"FoldsAbove255", {{SDL_KEYDOWN, 258}}, {"key 2 down"}},
        KeyCase{"RepeatsEachGiveAKeyDown",
                {{SDL_KEYDOWN, SDL_SCANCODE_R},
                 {SDL_KEYDOWN, SDL_SCANCODE_R},
                 {SDL_KEYDOWN, SDL_SCANCODE_R},
                 {SDL_KEYUP, SDL_SCANCODE_R}},
                {"key 21 down", "key 21 down", "key 21 down", "key 21 up"}},
        KeyCase{"OtherEventsIgnored", {{SDL_MOUSEWHEEL, 0}, {SDL_TEXTINPUT, 0}, {SDL_WINDOWEVENT, 0}}, {}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeysState, AppliesEachKeyEventToTheCurrentState) {
    CInputState current;
    InputQueue queue;
    // The folded code 2 is also the key recorded in the state.
    translateSdlEvent(keyEvent(SDL_KEYDOWN, 258), current, queue);
    EXPECT_TRUE(current.isKeyDown(2));
    translateSdlEvent(keyEvent(SDL_KEYUP, 258), current, queue);
    EXPECT_FALSE(current.isKeyDown(2));
}

TEST(DiffInputState, ReportsCarriedPartsInButtonsPositionKeysFocusOrder) {
    CInputState current;
    current.setKey(7, true);
    CInputState next;
    next.setMouseIsFocused(true);
    next.setKey(200, true);
    next.setKey(7, false);
    next.setKey(3, true);
    next.setMousePosition(5.0f, -2.0f);
    next.setMouseButton(Tavrix::eMouseButton_X2, true);
    next.setMouseButton(Tavrix::eMouseButton_Right, true);
    const CInputState before = current;
    InputQueue queue;
    // Expected order: buttons by number (right 1 before X2 4), the position, keys by code with 7
    // released because current held it, then focus.
    diffInputState(next, current, queue);
    EXPECT_EQ(describe(queue),
              (std::vector<std::string>{"button 1 down", "button 4 down", "move 0,0 -> 5,-2", "key 3 down",
                                        "key 7 up", "key 200 down", kFocusOn}));
    // Comparing the whole struct bytewise shows the current state was not written.
    EXPECT_EQ(std::memcmp(&before, &current, sizeof(CInputState)), 0) << "the current state is read only";
}

TEST(DiffInputState, IgnoresPartsTheNewStateDoesNotCarry) {
    CInputState next;
    next.mouseX = 10.0f;
    next.keys[4] = 1;
    next.mouseButtons = 1;
    CInputState current;
    InputQueue queue;
    // Fields assigned directly do not mark their part in setMask, so the diff skips them, while
    // the setters used in the test above do mark them.
    diffInputState(next, current, queue);
    EXPECT_TRUE(queue.empty());
}

TEST(DiffInputState, CountsANaNPositionAsChanged) {
    CInputState current;
    current.setMousePosition(NAN, 0.0f);
    CInputState next;
    next.setMousePosition(NAN, 0.0f);
    // NaN never equals itself, so identical NaN positions still count as a move.
    InputQueue queue;
    diffInputState(next, current, queue);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].getType(), Tavrix::eInputEvent_MouseMovement);
}

} // namespace
