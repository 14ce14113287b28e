#pragma once

#include <cstdio>

// The host's own console lines: whole, on standard output, flushed at once.
template <class... Parts> void printLine(const Parts&... parts) {
    (std::fputs(parts, stdout), ...);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
