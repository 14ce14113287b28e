#pragma once

#include "TestFileSystem.h"
#include "TestLogger.h"
#include "runtime/IRuntimeEnvironment.h"

// What the runtime needs from the host, without the host.
class TestEnvironment : public Tavrix::IRuntimeEnvironment {
public:
    void* getPlatformServices() override { return nullptr; }
    Tavrix::IFileSystem* getFileSystem() override { return &fileSystem; }
    Tavrix::ILogger* getLogger() override { return &logger; }

    TestFileSystem fileSystem;
    TestLogger logger;
};
