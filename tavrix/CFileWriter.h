#pragma once

#include "runtime/CString.h"
#include "runtime/IFileObject.h"

#include <cstdint>

namespace Tavrix {

// Little-endian writes to a file; remembers whether any write failed.
class CFileWriter {
public:
    explicit CFileWriter(IFileObject* file) : m_file(file), m_ok(file != nullptr) {}

    bool ok() const { return m_ok; }

    void writeBytes(const void* data, uint64_t count);
    void writeU8(uint8_t value) { writeBytes(&value, 1); }
    void writeU32(uint32_t value);
    void writeI32(int32_t value);
    void writeI64(int64_t value);
    void writeF32(float value);
    // A 32-bit length followed by the bytes.
    void writeString(const CString& value);

private:
    IFileObject* m_file;
    bool m_ok;
};

} // namespace Tavrix
