#pragma once

#include <cstdint>

namespace Tavrix {

enum ELogLevel : int32_t {
    eLogLevel_Message = 0,
    eLogLevel_Warning = 1,
    eLogLevel_Error = 2,
};

// Host side: where the runtime writes its lines.
class ILogger {
public:
    virtual void log(const char* text, ELogLevel level) = 0; // slot 0
    virtual ~ILogger() = default;                            // slot 1
};

} // namespace Tavrix
