/*
 * Checks that NativeEnv has no platform services and returns the same file system and logger
 * objects on every call, through the IRuntimeEnvironment interface.
 */
#include "env/NativeEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(NativeEnvTest, HandsOutTheSameServicesOnEveryCall) {
    NativeEnv environment;
    Tavrix::IRuntimeEnvironment& asInterface = environment;
    EXPECT_EQ(asInterface.getPlatformServices(), nullptr);
    EXPECT_EQ(asInterface.getPlatformServices(), nullptr);
    Tavrix::IFileSystem* fileSystem = asInterface.getFileSystem();
    Tavrix::ILogger* logger = asInterface.getLogger();
    ASSERT_NE(fileSystem, nullptr);
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(asInterface.getFileSystem(), fileSystem);
    EXPECT_EQ(asInterface.getLogger(), logger);
}

} // namespace
