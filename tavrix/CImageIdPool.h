#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace Tavrix {

// Image ids 1..65535, unique among the images alive in the process (the
// texture cache keys on them), reused once given back. Thread-safe.
class CImageIdPool {
public:
    static CImageIdPool& instance();

    // 0 when every id is taken.
    uint32_t acquire();
    void release(uint32_t id);

private:
    CImageIdPool() = default;

    std::mutex m_mutex;
    std::vector<uint16_t> m_freed;
    uint32_t m_next = 1;
};

} // namespace Tavrix
