#pragma once

#include "env/FileSystem.h"
#include "env/Logger.h"
#include "runtime/IRuntimeEnvironment.h"

#include <memory>

// The runtime's road to the machine: a file system and a logger, both owned
// here and lent out as plain pointers.
class NativeEnv : public Tavrix::IRuntimeEnvironment {
public:
    NativeEnv();
    ~NativeEnv() override;

    void* getPlatformServices() override { return nullptr; }
    Tavrix::IFileSystem* getFileSystem() override { return m_fileSystem.get(); }
    Tavrix::ILogger* getLogger() override { return m_logger.get(); }

private:
    // Declared in creation order; the logger goes first on destruction.
    std::shared_ptr<FileSystem> m_fileSystem;
    std::shared_ptr<Logger> m_logger;
};
