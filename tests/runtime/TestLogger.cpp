/*
 * Counts logged lines at error level by scanning every stored line on each call.
 */
#include "TestLogger.h"

size_t TestLogger::errorCount() const {
    size_t count = 0;
    for (const Line& line : lines)
        count += line.level == Tavrix::eLogLevel_Error ? 1 : 0;
    return count;
}
