#pragma once

#include <atomic>

// Counts every operator new in a benchmark binary (game_alloc_counter.cpp
// replaces the global one), so a benchmark can show that a hot path
// allocates nothing.
namespace GameBench {
std::atomic<long long>& allocationCount();
} // namespace GameBench
