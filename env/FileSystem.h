#pragma once

#include "runtime/IFileSystem.h"

// Files for the runtime and the host, each open, close and search announced
// on standard output.
class FileSystem : public Tavrix::IFileSystem {
public:
    Tavrix::IFileObject* open(const Tavrix::CString& path, int32_t write) override;
    void close(Tavrix::IFileObject* file) override;
    bool search(Tavrix::IFileSearchCallback* callback, const char* folder, const char* ending) override;
};
