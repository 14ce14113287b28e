#pragma once

#include "runtime/CString.h"
#include "runtime/IFileObject.h"
#include "runtime/IFileSearchCallback.h"

#include <cstdint>

namespace Tavrix {

// Host side: the runtime's only road to files.
class IFileSystem {
public:
    // Binary; write non-zero creates or empties. Null on failure.
    virtual IFileObject* open(const CString& path, int32_t write) = 0; // slot 0
    virtual void close(IFileObject* file) = 0;                         // slot 1: null is ignored
    // Pattern folder + "*" (no separator added): pass folders with a trailing
    // separator. Reports files only; `ending` null matches all.
    virtual bool search(IFileSearchCallback* callback, const char* folder, const char* ending) = 0; // slot 2
    virtual ~IFileSystem() = default;                                                               // slot 3
};

} // namespace Tavrix
