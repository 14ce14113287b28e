#pragma once

#include <cstdint>

namespace Tavrix {

// The names scripts use for keys (USB keyboard usage numbers, as the host
// reports scancodes: "a", "space", "left", "f1"...), mouse buttons and
// focus elements.
class CInputNames {
public:
    // The key's name, or "" for a number without one.
    static const char* keyName(uint8_t key);
    // The key number of a name, or -1 when no key has it.
    static int keyFromName(const char* name);

    // Indexed by EMouseButton and EFocusElement, each ending with null.
    static const char* const kButtonNames[];
    static const char* const kFocusNames[];
};

} // namespace Tavrix
