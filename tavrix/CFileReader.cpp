/*
 * Bounded little-endian decoding over an IFileObject. The constructor captures the file's position
 * and size once, and every read checks its length against the bytes that remain before touching
 * the file. A failed base read marks the rest as consumed, so later reads fail as well.
 */
#include "CFileReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace Tavrix {

CFileReader::CFileReader(IFileObject* file) : m_file(file) {
    if (!file)
        return;
    const int32_t position = file->tell();
    const int32_t size = file->getSize();
    // With a null file, a negative position or a size behind the position, both values stay zero.
    // Any nonzero read then fails, and zero-byte reads succeed without touching the file.
    if (position >= 0 && size >= position) {
        m_position = static_cast<uint64_t>(position);
        m_size = static_cast<uint64_t>(size);
    }
}

bool CFileReader::readBytes(void* out, uint64_t count) {
    if (count > remaining())
        return false;
    auto* bytes = static_cast<unsigned char*>(out);
    while (count > 0) {
        // Chunks stay at or below the int32 maximum because file sizes and counts are 32-bit.
        const uint32_t chunk =
            static_cast<uint32_t>(std::min<uint64_t>(count, std::numeric_limits<int32_t>::max()));
        if (!m_file->read(bytes, chunk)) {
            m_position = m_size; // the file is shorter than it said: stop here
            return false;
        }
        bytes += chunk;
        count -= chunk;
        m_position += chunk;
    }
    return true;
}

bool CFileReader::skipConsumed(uint64_t count) {
    if (count > remaining())
        return false;
    m_position += count;
    return true;
}

bool CFileReader::readU8(uint8_t& value) {
    return readBytes(&value, 1);
}

bool CFileReader::readU32(uint32_t& value) {
    unsigned char b[4];
    if (!readBytes(b, sizeof(b)))
        return false;
    // The least significant byte comes first: bytes 01 02 03 04 give 0x04030201.
    value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
}

bool CFileReader::readI32(int32_t& value) {
    uint32_t bits;
    if (!readU32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool CFileReader::readI64(int64_t& value) {
    uint32_t low, high;
    // The low word comes first, matching CFileWriter::writeI64.
    if (!readU32(low) || !readU32(high))
        return false;
    const uint64_t bits = static_cast<uint64_t>(high) << 32 | low;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool CFileReader::readF32(float& value) {
    uint32_t bits;
    if (!readU32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool CFileReader::readString(CString& value) {
    uint32_t length;
    // The length is checked before the string is allocated, so a corrupt length cannot demand a
    // huge buffer.
    if (!readU32(length) || length > remaining())
        return false;
    std::string text(length, '\0');
    if (!readBytes(text.data(), length))
        return false;
    value = CString(std::move(text));
    return true;
}

} // namespace Tavrix
