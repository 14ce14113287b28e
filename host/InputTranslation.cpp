/*
 * Turns SDL mouse and keyboard events into the runtime's input events and keeps one running input
 * state. Mouse motion and button events build a fresh CInputState holding only what the event
 * reports, diff it against the current state to queue one event per change, then merge it in. Key
 * events skip the diff: each is queued and applied directly. diffInputState checks each part's
 * setMask bit, so parts that `next` does not carry produce no events. The caller must pass the
 * same current state on every call, or the diffs compare against stale values.
 */
#include "host/InputTranslation.h"

#include "runtime/CInputEvent.h"
#include "runtime/EMouseButton.h"

using Tavrix::CInputEvent;
using Tavrix::CInputState;

namespace {

// The game view sits below the menu bar, unscaled, 400 x 300 pixels.
constexpr int kMenuBarHeight = 20;
// Worked example: an SDL motion at (1, 21) becomes view point (1, 1), which is inside, while (1,
// 20) becomes (1, 0), which lies on the edge and counts as unfocused.
constexpr int kViewWidth = 400;
constexpr int kViewHeight = 300;

// SDL's mask bit for each EMouseButton, in EMouseButton order.
constexpr Uint32 kSdlButtonBits[Tavrix::eMouseButton_Count] = {
    SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK, SDL_BUTTON_X2MASK};

// Strictly inside the view's edges.
bool isInsideView(int x, int y) {
    return x >= 1 && x <= kViewWidth - 1 && y >= 1 && y <= kViewHeight - 1;
}

// The diff must run before the merge; merging first would make `current` equal `next`, and no
// event would be queued.
void diffAndMerge(const CInputState& next, CInputState& current, InputQueue& queue) {
    diffInputState(next, current, queue);
    current.merge(next);
}

// `next` starts empty and gets only a position and a focus flag, so the diff compares only those
// two parts.
void translateMouseMotion(const SDL_MouseMotionEvent& motion, CInputState& current, InputQueue& queue) {
    const int x = motion.x;
    const int y = motion.y - kMenuBarHeight;
    CInputState next;
    next.setMousePosition(static_cast<float>(x), static_cast<float>(y));
    next.setMouseIsFocused(isInsideView(x, y));
    diffAndMerge(next, current, queue);
}

// Every SDL key event is queued, key repeats included, with no check against the current key
// state.
void translateKey(const SDL_KeyboardEvent& key, bool down, CInputState& current, InputQueue& queue) {
    // Scancodes of 256 and above fold onto the byte range.
    const auto code = static_cast<uint8_t>(key.keysym.scancode & 0xFF);
    const CInputEvent event = CInputEvent::generateKeyEvent(code, down);
    queue.push_back(event);
    current.applyEvent(event);
}

// Example: bits 0b0101 with i = 2 gives true, and with i = 1 gives false.
bool bitOf(uint8_t bits, int i) {
    return ((bits >> i) & 1) != 0;
}

// Example: current buttons 0b001 and next 0b011 queue one event, a press of button 1.
void diffButtons(const CInputState& next, const CInputState& current, InputQueue& queue) {
    for (int i = 0; i < Tavrix::eMouseButton_Count; ++i) {
        const bool down = bitOf(next.mouseButtons, i);
        if (down != bitOf(current.mouseButtons, i))
            queue.push_back(
                CInputEvent::generateMouseButtonEvent(static_cast<Tavrix::EMouseButton>(i), down));
    }
}

// The event takes the old position from `current` before the merge overwrites it.
void diffPosition(const CInputState& next, const CInputState& current, InputQueue& queue) {
    // Written as inequalities so that a NaN counts as a change.
    if (next.mouseX != current.mouseX || next.mouseY != current.mouseY)
        queue.push_back(CInputEvent::generateMouseMovementEvent(current.mouseX, current.mouseY, next.mouseX,
                                                                next.mouseY));
}

// A key counts as down only when its value in `next` is exactly 1.
void diffKeys(const CInputState& next, const CInputState& current, InputQueue& queue) {
    for (int key = 0; key < Tavrix::kInputKeyCount; ++key) {
        if (next.keys[key] != current.keys[key])
            queue.push_back(CInputEvent::generateKeyEvent(static_cast<uint8_t>(key), next.keys[key] == 1));
    }
}

void diffFocus(const CInputState& next, const CInputState& current, InputQueue& queue) {
    for (int i = 0; i < Tavrix::eFocusElement_Count; ++i) {
        const bool focused = bitOf(next.focus, i);
        if (focused != bitOf(current.focus, i))
            queue.push_back(CInputEvent::generateFocusEvent(static_cast<Tavrix::EFocusElement>(i), focused));
    }
}

} // namespace

void translateSdlEvent(const SDL_Event& event, CInputState& current, InputQueue& queue) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        translateMouseMotion(event.motion, current, queue);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The event's own button is ignored; the whole mask is read again, so every button's state
        // is compared, not just the one named in the event.
        translateMouseButtons(SDL_GetMouseState(nullptr, nullptr), current, queue);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event.key, event.type == SDL_KEYDOWN, current, queue);
        break;
    default:
        break;
    }
}

// Example: a mask with the left and middle bits set and a current state with only left down queues
// one event, a middle-button press.
void translateMouseButtons(Uint32 buttonMask, CInputState& current, InputQueue& queue) {
    CInputState next;
    for (int i = 0; i < Tavrix::eMouseButton_Count; ++i)
        next.setMouseButton(static_cast<Tavrix::EMouseButton>(i), (buttonMask & kSdlButtonBits[i]) != 0);
    diffAndMerge(next, current, queue);
}

void diffInputState(const CInputState& next, const CInputState& current, InputQueue& queue) {
    if (next.setMask & Tavrix::eInputStatePart_MouseButtons)
        diffButtons(next, current, queue);
    if (next.setMask & Tavrix::eInputStatePart_MousePosition)
        diffPosition(next, current, queue);
    if (next.setMask & Tavrix::eInputStatePart_Keys)
        diffKeys(next, current, queue);
    if (next.setMask & Tavrix::eInputStatePart_Focus)
        diffFocus(next, current, queue);
}
