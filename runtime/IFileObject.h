#pragma once

#include <cstdint>

namespace Tavrix {

// Host side: one open file. Sizes and positions are 32-bit signed.
class IFileObject {
public:
    virtual bool read(void* buffer, uint32_t count) = 0;      // slot 0: true when all `count` bytes arrived
    virtual bool write(const void* data, uint32_t count) = 0; // slot 1: true when all were written
    virtual bool seek(int32_t offset) = 0;                    // slot 2: absolute, from the start
    virtual int32_t tell() = 0;                               // slot 3
    virtual int32_t getSize() = 0;                            // slot 4: measured at open for reading, else 0
    virtual ~IFileObject() = default;                         // slot 5
};

} // namespace Tavrix
