/*
 * Little-endian encoding that mirrors CFileReader. Once a write fails, m_ok stays false and every
 * later write is skipped, so callers need to check ok() only once at the end.
 */
#include "CFileWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tavrix {

void CFileWriter::writeBytes(const void* data, uint64_t count) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Each pass writes at most the int32 maximum, since file sizes are 32-bit signed.
    while (m_ok && count > 0) {
        const uint32_t chunk =
            static_cast<uint32_t>(std::min<uint64_t>(count, std::numeric_limits<int32_t>::max()));
        m_ok = m_file->write(bytes, chunk);
        bytes += chunk;
        count -= chunk;
    }
}

void CFileWriter::writeU32(uint32_t value) {
    const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                static_cast<unsigned char>(value >> 16),
                                static_cast<unsigned char>(value >> 24)};
    writeBytes(b, sizeof(b));
}

void CFileWriter::writeI32(int32_t value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    writeU32(bits);
}

void CFileWriter::writeI64(int64_t value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // The low 32 bits go first, then the high ones.
    writeU32(static_cast<uint32_t>(bits));
    writeU32(static_cast<uint32_t>(bits >> 32));
}

void CFileWriter::writeF32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    writeU32(bits);
}

void CFileWriter::writeString(const CString& value) {
    // A length that cannot fit the 32-bit prefix fails the writer instead of writing a truncated
    // length.
    if (value.length() > std::numeric_limits<uint32_t>::max()) {
        m_ok = false;
        return;
    }
    writeU32(static_cast<uint32_t>(value.length()));
    writeBytes(value.get(), value.length());
}

} // namespace Tavrix
