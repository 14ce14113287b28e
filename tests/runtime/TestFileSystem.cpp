/*
 * Opens and lists real files for the runtime and records every path opened for writing.
 */
#include "TestFileSystem.h"

#include "TestFile.h"

#include <filesystem>

Tavrix::IFileObject* TestFileSystem::open(const Tavrix::CString& path, int32_t write) {
    std::FILE* stream = std::fopen(path.get(), write ? "wb" : "rb");
    if (!stream)
        return nullptr;
    int32_t size = 0;
    // Only reads measure the size, by seeking to the end and back; "wb" truncates the file, so a
    // written file starts at size 0.
    if (!write) {
        std::fseek(stream, 0, SEEK_END);
        size = static_cast<int32_t>(std::ftell(stream));
        std::fseek(stream, 0, SEEK_SET);
    } else {
        openedForWriting.push_back(path.str());
    }
    return new TestFile(stream, size);
}

bool TestFileSystem::search(Tavrix::IFileSearchCallback* callback, const char* folder, const char* ending) {
    std::string base = folder;
    std::error_code error;
    // An empty folder means the current directory; a failed iteration makes search return false.
    std::filesystem::directory_iterator entries(base.empty() ? "." : base, error);
    if (error)
        return false;
    for (const auto& entry : entries) {
        if (entry.is_directory())
            continue;
        // The folder is joined to the file name without adding a separator, and a null ending
        // accepts every file.
        Tavrix::CString path((base + entry.path().filename().string()).c_str());
        if (!ending || path.endsWith(ending))
            callback->onFile(path);
    }
    return true;
}
