#pragma once

#include "runtime/CInputEvent.h"
#include "runtime/EMouseButton.h"
#include "runtime/TavrixExport.h"

#include <cstdint>

namespace Tavrix {

// Bits of CInputState::setMask: which parts a state carries.
enum EInputStatePart : uint8_t {
    eInputStatePart_MouseButtons = 1 << 0,
    eInputStatePart_MousePosition = 1 << 1,
    eInputStatePart_Keys = 1 << 2,
    eInputStatePart_Focus = 1 << 3,
};

constexpr int kInputKeyCount = 255; // key numbers 0 to 254

// A (possibly partial) snapshot of the input devices.
class TAVRIX_API CInputState {
public:
    uint8_t keys[kInputKeyCount] = {}; // 1 down, 0 up
    uint8_t setMask = 0;               // EInputStatePart bits
    uint8_t mouseButtons = 0;          // bit i: EMouseButton i is down
    uint8_t focus = 0;                 // bit i: EFocusElement i is focused
    float mouseX = 0.0f;               // game view pixels
    float mouseY = 0.0f;

    CInputState() = default;

    void setMousePosition(float x, float y);
    void setMouseIsFocused(bool focused); // the eFocusElement_Mouse bit
    void setMouseButton(EMouseButton button, bool down);
    void setKey(uint8_t key, bool down); // keys of 255 and above are ignored

    bool isKeyDown(uint8_t key) const { return key < kInputKeyCount && keys[key] != 0; }
    bool isMouseButtonDown(EMouseButton button) const { return button < 8 && (mouseButtons >> button) & 1; }
    bool isFocused(EFocusElement element) const { return element < 8 && (focus >> element) & 1; }

    // Copies every part that `other` carries.
    void merge(const CInputState& other);
    // Updates the state as the event says; unknown events change nothing.
    void applyEvent(const CInputEvent& event);
};

} // namespace Tavrix
