#pragma once

#include "runtime/IFileSystem.h"
#include "runtime/ILogger.h"

namespace Tavrix {

// Host side: everything the runtime needs from the machine.
class IRuntimeEnvironment {
public:
    // Platform-specific services (a native window, a clock...); null when the
    // host offers none. Unused by this runtime.
    virtual void* getPlatformServices() = 0;  // slot 0
    virtual IFileSystem* getFileSystem() = 0; // slot 1
    virtual ILogger* getLogger() = 0;         // slot 2
    virtual ~IRuntimeEnvironment() = default; // slot 3
};

} // namespace Tavrix
