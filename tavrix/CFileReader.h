#pragma once

#include "runtime/CString.h"
#include "runtime/IFileObject.h"

#include <cstdint>

namespace Tavrix {

// Little-endian reads from a file that never go past its end: every length is
// checked against the bytes that remain before anything is read or allocated.
class CFileReader {
public:
    explicit CFileReader(IFileObject* file);

    uint64_t remaining() const { return m_size > m_position ? m_size - m_position : 0; }
    uint64_t position() const { return m_position; }
    IFileObject* file() const { return m_file; }

    // Counts `count` bytes that another reader took straight from the file.
    bool skipConsumed(uint64_t count);

    bool readBytes(void* out, uint64_t count);
    bool readU8(uint8_t& value);
    bool readU32(uint32_t& value);
    bool readI32(int32_t& value);
    bool readI64(int64_t& value);
    bool readF32(float& value);
    // A 32-bit length followed by that many bytes.
    bool readString(CString& value);

private:
    IFileObject* m_file;
    uint64_t m_position = 0;
    uint64_t m_size = 0;
};

} // namespace Tavrix
