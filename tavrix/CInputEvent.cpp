/*
 * Builds input events by kind. Key, mouse-button and focus events share the code field and a 0/1
 * down flag, which means "focused" for focus events. Movement events carry only the old and new
 * coordinates.
 */
#include "runtime/CInputEvent.h"

namespace Tavrix {

CInputEvent CInputEvent::generateKeyEvent(uint8_t key, bool down) {
    CInputEvent event;
    event.m_type = eInputEvent_Key;
    event.m_code = key;
    event.m_down = down ? 1 : 0;
    return event;
}

CInputEvent CInputEvent::generateMouseButtonEvent(EMouseButton button, bool down) {
    CInputEvent event;
    event.m_type = eInputEvent_MouseButton;
    event.m_code = button;
    event.m_down = down ? 1 : 0;
    return event;
}

CInputEvent CInputEvent::generateMouseMovementEvent(float oldX, float oldY, float newX, float newY) {
    CInputEvent event;
    event.m_type = eInputEvent_MouseMovement;
    event.m_oldX = oldX;
    event.m_oldY = oldY;
    event.m_newX = newX;
    event.m_newY = newY;
    return event;
}

CInputEvent CInputEvent::generateFocusEvent(EFocusElement element, bool focused) {
    CInputEvent event;
    event.m_type = eInputEvent_Focus;
    event.m_code = element;
    event.m_down = focused ? 1 : 0;
    return event;
}

} // namespace Tavrix
