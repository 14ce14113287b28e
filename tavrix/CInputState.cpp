/*
 * Records input state as a mouse position, a mouse-button bitmask, per-key flags and a focus
 * bitmask, and marks each touched part in setMask. applyEvent routes events into the setters.
 * merge copies only the parts that the other state marked, so a partial update layered onto a full
 * state overwrites just what changed.
 */
#include "runtime/CInputState.h"

#include <cstring>

namespace Tavrix {

namespace {

// Sets or clears one bit; for example, bits 0b0001 with index 2 and on give 0b0101.
uint8_t withBit(uint8_t bits, unsigned index, bool on) {
    const uint8_t mask = static_cast<uint8_t>(1u << index);
    return on ? static_cast<uint8_t>(bits | mask) : static_cast<uint8_t>(bits & ~mask);
}

} // namespace

void CInputState::setMousePosition(float x, float y) {
    mouseX = x;
    mouseY = y;
    setMask |= eInputStatePart_MousePosition;
}

void CInputState::setMouseIsFocused(bool focused) {
    focus = withBit(focus, eFocusElement_Mouse, focused);
    setMask |= eInputStatePart_Focus;
}

void CInputState::setMouseButton(EMouseButton button, bool down) {
    // An out-of-range button is dropped without marking the part as set.
    if (button >= eMouseButton_Count)
        return;
    mouseButtons = withBit(mouseButtons, button, down);
    setMask |= eInputStatePart_MouseButtons;
}

void CInputState::setKey(uint8_t key, bool down) {
    // An out-of-range key is dropped without marking the part as set.
    if (key >= kInputKeyCount)
        return;
    keys[key] = down ? 1 : 0;
    setMask |= eInputStatePart_Keys;
}

void CInputState::merge(const CInputState& other) {
    if (other.setMask & eInputStatePart_MouseButtons)
        mouseButtons = other.mouseButtons;
    if (other.setMask & eInputStatePart_MousePosition) {
        mouseX = other.mouseX;
        mouseY = other.mouseY;
    }
    // Keys are copied as a whole array, so one key set in other brings every key of other with it.
    if (other.setMask & eInputStatePart_Keys)
        std::memcpy(keys, other.keys, sizeof(keys));
    if (other.setMask & eInputStatePart_Focus)
        focus = other.focus;
    setMask |= other.setMask;
}

void CInputState::applyEvent(const CInputEvent& event) {
    switch (event.getType()) {
    case eInputEvent_Key:
        setKey(event.getCode(), event.isDown());
        break;
    case eInputEvent_MouseButton:
        setMouseButton(static_cast<EMouseButton>(event.getCode()), event.isDown());
        break;
    case eInputEvent_MouseMovement:
        setMousePosition(event.getNewX(), event.getNewY());
        break;
    case eInputEvent_Focus:
        if (event.getCode() < eFocusElement_Count) {
            focus = withBit(focus, event.getCode(), event.isDown());
            setMask |= eInputStatePart_Focus;
        }
        break;
    default:
        break;
    }
}

} // namespace Tavrix
