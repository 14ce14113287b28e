#include "CPageWarmer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Tavrix {

namespace {

// Smaller buffers mostly reuse pages that are already mapped.
constexpr size_t kMinBytes = 64 * 1024;

#if defined(__linux__)
// From Linux 5.14; older kernels refuse it and nothing changes.
constexpr int kPopulateWrite = 23;
#endif

} // namespace

void CPageWarmer::warm(void* data, size_t bytes) {
#if defined(__linux__)
    if (!data || bytes < kMinBytes)
        return;
    static const uintptr_t pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // Whole pages inside the buffer only: its neighbours are not ours.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(pageSize - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, kPopulateWrite);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace Tavrix
