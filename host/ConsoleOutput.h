#pragma once

#include "env/ConsoleLine.h"

#include <string>

// The host's own console lines, made of parts and written whole through the
// one console writer.
template <class... Parts> void printLine(const Parts&... parts) {
    std::string line;
    (line.append(parts), ...);
    writeConsoleLine(line);
}
