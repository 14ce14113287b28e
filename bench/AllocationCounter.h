#pragma once

#include <atomic>

// Counts every operator new in a benchmark binary (AllocationCounter.cpp
// replaces the global one), so a benchmark can show that a hot path
// allocates nothing.
namespace BenchSupport {
std::atomic<long long>& allocationCount();
} // namespace BenchSupport
