/*
 * Reads and forward seeks inside a fixed window of a base file. The first base failure sets
 * m_failed, after which every later call refuses.
 */
#include "CBoundedFile.h"

namespace Tavrix {

bool CBoundedFile::read(void* buffer, uint32_t count) {
    // m_position never passes m_length, so this subtraction cannot wrap: asking for 10 bytes with
    // 4 left fails at once.
    if (m_failed || count > m_length - m_position)
        return false;
    if (count == 0)
        return true;
    if (!m_base->read(buffer, count)) {
        m_failed = true;
        return false;
    }
    m_position += count;
    return true;
}

bool CBoundedFile::seek(int32_t offset) {
    // Only forward within the window is needed; the base file is sequential.
    if (m_failed || offset < static_cast<int32_t>(m_position) || static_cast<uint32_t>(offset) > m_length)
        return false;
    // The base moves by the same distance as the window, so seeking from window position 4 to 10
    // advances the base 6 bytes.
    const int32_t baseTarget = m_base->tell() + (offset - static_cast<int32_t>(m_position));
    if (!m_base->seek(baseTarget)) {
        m_failed = true;
        return false;
    }
    m_position = static_cast<uint32_t>(offset);
    return true;
}

} // namespace Tavrix
