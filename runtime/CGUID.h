#pragma once

#include "runtime/CString.h"
#include "runtime/TavrixExport.h"

#include <cstdint>
#include <cstring>

namespace Tavrix {

// 128-bit unique id (random, RFC 4122 version 4).
class TAVRIX_API CGUID {
public:
    uint8_t bytes[16] = {};

    // From the operating system's random source.
    static CGUID generate();

    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower-case hex.
    CString tostring() const;

    bool isNull() const;
    bool operator==(const CGUID& other) const { return std::memcmp(bytes, other.bytes, 16) == 0; }
    bool operator!=(const CGUID& other) const { return !(*this == other); }
    bool operator<(const CGUID& other) const { return std::memcmp(bytes, other.bytes, 16) < 0; }
};

} // namespace Tavrix
