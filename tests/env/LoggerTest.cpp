/*
 * Checks that Logger writes exactly one "[NAME]: text" line per message to stdout and nothing to
 * stderr. Levels 0, 1 and 2 have names, and a null text prints as empty.
 */
#include "env/Logger.h"

#include <gtest/gtest.h>

namespace {

TEST(LoggerTest, WritesOneLinePerMessageToStandardOutput) {
    struct Case {
        const char* text;
        int level;
        const char* line;
    };
    const Case cases[] = {
        {"hello", 0, "[MESSAGE]: hello\n"},
        {"x", 1, "[WARNING]: x\n"},
        {"broken", 2, "[ERROR]: broken\n"},
        {"", 0, "[MESSAGE]: \n"},
        {nullptr, 2, "[ERROR]: \n"},
        // Unknown levels are shown by number, never looked up past the table.
        {"odd", 3, "[LEVEL 3]: odd\n"},
        {"odd", 7, "[LEVEL 7]: odd\n"},
        {"odd", -1, "[LEVEL -1]: odd\n"},
    };
    Logger logger;
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Levels outside the named ones are cast in deliberately, to check the numeric fallback.
        logger.log(c.text, static_cast<Tavrix::ELogLevel>(c.level));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_EQ(err, "");
    }
}

} // namespace
