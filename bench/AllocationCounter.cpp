/*
 * Replaces the global operator new and both deletes so every allocation bumps one process-wide
 * counter, while memory still comes from malloc and returns to free.
 */
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace BenchSupport {
std::atomic<long long>& allocationCount() {
    static std::atomic<long long> count{0};
    return count;
}
} // namespace BenchSupport

// GCC takes the replaced pair below for a malloc/delete mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    BenchSupport::allocationCount().fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request asks malloc for one byte, so a usable non-null pointer comes back.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
