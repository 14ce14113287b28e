/*
 * Turns each runtime log call into one console line. The level's name comes from a three-entry
 * table, or from its number when it falls outside it.
 */
#include "env/Logger.h"

#include "env/ConsoleLine.h"

namespace {

const char* const kLevelNames[] = {"MESSAGE", "WARNING", "ERROR"};
// The count is taken from the table itself, so adding a name widens the accepted range with it.
constexpr int kLevelCount = sizeof(kLevelNames) / sizeof(kLevelNames[0]);

std::string levelName(Tavrix::ELogLevel level) {
    const int value = static_cast<int>(level);
    if (value >= 0 && value < kLevelCount)
        return kLevelNames[value];
    return "LEVEL " + std::to_string(value);
}

} // namespace

std::string Logger::formatLine(const char* text, Tavrix::ELogLevel level) {
    // Null text prints as nothing: a MESSAGE with null text gives "[MESSAGE]: ".
    return "[" + levelName(level) + "]: " + (text ? text : "");
}

void Logger::log(const char* text, Tavrix::ELogLevel level) {
    writeConsoleLine(formatLine(text, level));
}
