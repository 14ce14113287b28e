#pragma once

#include <cstdint>

namespace Tavrix {

// Names of key numbers (USB keyboard usage numbers, as the host reports
// scancodes) for scripts: "a", "space", "left", "f1"...
class CKeyNames {
public:
    // The key's name, or "" for a number without one.
    static const char* name(uint8_t key);
    // The key number of a name, or -1 when no key has it.
    static int fromName(const char* name);
};

} // namespace Tavrix
