/*
 * Counts the bytes written and forwards them to an optional base. A failed base write is not
 * counted.
 */
#include "CCountingFile.h"

#include <limits>

namespace Tavrix {

bool CCountingFile::write(const void* data, uint32_t count) {
    if (m_base && !m_base->write(data, count))
        return false;
    m_written += count;
    return true;
}

int32_t CCountingFile::tell() {
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    // The count is clamped for the 32-bit result: 3,000,000,000 bytes reports 2147483647.
    return static_cast<int32_t>(m_written < kMax ? m_written : kMax);
}

} // namespace Tavrix
