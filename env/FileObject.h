#pragma once

#include "runtime/CString.h"
#include "runtime/IFileObject.h"

#include <cstdint>
#include <cstdio>
#include <memory>

// One file opened through the FileSystem, read and written with stdio's own
// buffering.
class FileObject : public Tavrix::IFileObject {
public:
    // Opens `path` in "wb" (write) or "rb" mode. Null when the file can't be
    // opened, is a directory, or is 2 GiB or longer: its size wouldn't fit
    // the 32-bit size the interface reports.
    static std::unique_ptr<FileObject> open(const Tavrix::CString& path, bool write);
    ~FileObject() override;

    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    bool read(void* buffer, uint32_t count) override;
    bool write(const void* data, uint32_t count) override;
    bool seek(int32_t offset) override;
    int32_t tell() override;
    int32_t getSize() override { return m_size; }

    const Tavrix::CString& getPath() const { return m_path; }

private:
    FileObject() = default;
    bool measureSize();

    FILE* m_stream = nullptr;
    int32_t m_size = 0;
    Tavrix::CString m_path;
};
