/*
 * Records each logged text with its level in a public vector that tests read directly, and counts
 * errors by scanning that vector rather than keeping a tally.
 */
#pragma once

#include "runtime/ILogger.h"

#include <cstddef>
#include <string>
#include <vector>

// Keeps every line the runtime logs.
class TestLogger : public Tavrix::ILogger {
public:
    void log(const char* text, Tavrix::ELogLevel level) override { lines.push_back({text, level}); }
    size_t errorCount() const;

    struct Line {
        std::string text;
        Tavrix::ELogLevel level;
    };
    std::vector<Line> lines;
};
