#pragma once

#include <string_view>

// The host's console output: one whole line on standard output, then a flush.
void writeConsoleLine(std::string_view text);
