#include "CImageIdPool.h"

namespace Tavrix {

namespace {
constexpr uint32_t kLastImageId = 65535;
}

CImageIdPool& CImageIdPool::instance() {
    // Ids must be unique across every runtime in the process, so one pool.
    // Never destroyed: a runtime destroyed from another static's destructor
    // still gives its image ids back to it.
    static CImageIdPool* const pool = new CImageIdPool();
    return *pool;
}

uint32_t CImageIdPool::acquire() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_freed.empty()) {
        const uint32_t id = m_freed.back();
        m_freed.pop_back();
        return id;
    }
    if (m_next > kLastImageId)
        return 0;
    return m_next++;
}

void CImageIdPool::release(uint32_t id) {
    if (id == 0 || id > kLastImageId)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_freed.push_back(static_cast<uint16_t>(id));
}

} // namespace Tavrix
