#include "env/ConsoleLine.h"

#include <cstdio>
#include <string>

void writeConsoleLine(std::string_view text) {
    // One write per line, so the line is never split by other output.
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}
