#pragma once

#include "runtime/ILogger.h"

#include <string>

// The runtime's log lines on standard output: "[LEVEL]: text".
class Logger : public Tavrix::ILogger {
public:
    void log(const char* text, Tavrix::ELogLevel level) override;

    // The line written for a message, without its line end. A level outside
    // the known ones is shown by number ("[LEVEL 7]: text").
    static std::string formatLine(const char* text, Tavrix::ELogLevel level);
};
