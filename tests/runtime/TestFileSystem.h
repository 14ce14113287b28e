#pragma once

#include "runtime/IFileSystem.h"

#include <string>
#include <vector>

// A plain file system over standard files that remembers what it wrote.
class TestFileSystem : public Tavrix::IFileSystem {
public:
    Tavrix::IFileObject* open(const Tavrix::CString& path, int32_t write) override;
    void close(Tavrix::IFileObject* file) override { delete file; }
    // Whole folders only (a trailing separator): all the runtime asks for.
    bool search(Tavrix::IFileSearchCallback* callback, const char* folder, const char* ending) override;

    std::vector<std::string> openedForWriting;
};
