/*
 * Implements a file over a byte vector with one shared read/write position. Writes past the end
 * grow the vector, and the size stays within int32 so tell and getSize can report it.
 */
#include "CMemoryFile.h"

#include <cstring>
#include <limits>

namespace Tavrix {

namespace {
constexpr size_t kMaxSize = static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

bool CMemoryFile::read(void* buffer, uint32_t count) {
    // read, write and seek all keep the position at or below the data size, so this subtraction
    // cannot wrap.
    if (count > m_data.size() - m_position)
        return false;
    if (count > 0)
        std::memcpy(buffer, m_data.data() + m_position, count);
    m_position += count;
    return true;
}

bool CMemoryFile::write(const void* data, uint32_t count) {
    if (count > kMaxSize - m_position)
        return false;
    const size_t end = m_position + count;
    if (end > m_data.size())
        m_data.resize(end);
    if (count > 0)
        std::memcpy(m_data.data() + m_position, data, count);
    m_position = end;
    return true;
}

bool CMemoryFile::seek(int32_t offset) {
    if (offset < 0 || static_cast<size_t>(offset) > m_data.size())
        return false;
    m_position = static_cast<size_t>(offset);
    return true;
}

} // namespace Tavrix
