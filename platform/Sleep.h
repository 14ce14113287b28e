#pragma once

#include <cstdint>

namespace platform {

// Blocks the calling thread for about `milliseconds`.
void sleepMilliseconds(uint32_t milliseconds);

} // namespace platform
