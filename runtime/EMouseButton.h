#pragma once

#include <cstdint>

namespace Tavrix {

enum EMouseButton : uint8_t {
    eMouseButton_Left = 0,
    eMouseButton_Right = 1,
    eMouseButton_Middle = 2,
    eMouseButton_X1 = 3,
    eMouseButton_X2 = 4,
    eMouseButton_Count = 5,
};

enum EFocusElement : uint8_t {
    eFocusElement_Mouse = 0,    // the mouse is over the game view
    eFocusElement_Keyboard = 1, // the game view has keyboard focus
    eFocusElement_Count = 2,
};

} // namespace Tavrix
