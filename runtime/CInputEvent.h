#pragma once

#include "runtime/EMouseButton.h"
#include "runtime/TavrixExport.h"

#include <cstdint>

namespace Tavrix {

enum EInputEventType : uint8_t {
    eInputEvent_Key = 0,
    eInputEvent_MouseButton = 1,
    eInputEvent_MouseMovement = 2,
    eInputEvent_Focus = 3,
};

// One input event: a 32-byte record, copied as an opaque block (demo files hold
// it byte for byte). Demo files come from outside, so every reader of an event
// must accept any 32 bytes: unknown types and out-of-range codes are ignored.
class TAVRIX_API CInputEvent {
public:
    static CInputEvent generateKeyEvent(uint8_t key, bool down);
    static CInputEvent generateMouseButtonEvent(EMouseButton button, bool down);
    static CInputEvent generateMouseMovementEvent(float oldX, float oldY, float newX, float newY);
    static CInputEvent generateFocusEvent(EFocusElement element, bool focused);

    uint8_t getType() const { return m_type; }
    // Key number, button or focus element, by type.
    uint8_t getCode() const { return m_code; }
    bool isDown() const { return m_down != 0; }
    float getOldX() const { return m_oldX; }
    float getOldY() const { return m_oldY; }
    float getNewX() const { return m_newX; }
    float getNewY() const { return m_newY; }

private:
    uint8_t m_type = 0;
    uint8_t m_code = 0;
    uint8_t m_down = 0;
    [[maybe_unused]] uint8_t m_reserved0 = 0;
    float m_oldX = 0.0f;
    float m_oldY = 0.0f;
    float m_newX = 0.0f;
    float m_newY = 0.0f;
    [[maybe_unused]] uint8_t m_reserved1[12] = {};
};

static_assert(sizeof(CInputEvent) == 32, "CInputEvent is a 32-byte record");

} // namespace Tavrix
