#pragma once

#include "runtime/CString.h"

namespace Tavrix {

// Receives the files an IFileSystem::search finds.
class IFileSearchCallback {
public:
    virtual bool onFile(const CString& path) = 0; // slot 0; the result is not used
    virtual ~IFileSearchCallback() = default;     // slot 1
};

} // namespace Tavrix
