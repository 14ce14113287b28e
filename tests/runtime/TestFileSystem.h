#pragma once

#include "runtime/IFileSystem.h"
#include "runtime/ILogger.h"
#include "runtime/IRuntimeEnvironment.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// A plain file system over standard files, a logger that keeps its lines and
// an environment holding both: what the runtime needs, without the host.
class TestFile : public Tavrix::IFileObject {
public:
    TestFile(std::FILE* stream, int32_t size) : m_stream(stream), m_size(size) {}
    ~TestFile() override { std::fclose(m_stream); }
    bool read(void* buffer, uint32_t count) override {
        return std::fread(buffer, 1, count, m_stream) == count;
    }
    bool write(const void* data, uint32_t count) override {
        return std::fwrite(data, 1, count, m_stream) == count;
    }
    bool seek(int32_t offset) override { return std::fseek(m_stream, offset, SEEK_SET) == 0; }
    int32_t tell() override { return static_cast<int32_t>(std::ftell(m_stream)); }
    int32_t getSize() override { return m_size; }

private:
    std::FILE* m_stream;
    int32_t m_size;
};

class TestFileSystem : public Tavrix::IFileSystem {
public:
    Tavrix::IFileObject* open(const Tavrix::CString& path, int32_t write) override;
    void close(Tavrix::IFileObject* file) override { delete file; }
    bool search(Tavrix::IFileSearchCallback* callback, const char* folder, const char* ending) override;

    std::vector<std::string> openedForWriting;
};

class TestLogger : public Tavrix::ILogger {
public:
    void log(const char* text, Tavrix::ELogLevel level) override { lines.push_back({text, level}); }
    size_t errorCount() const;

    struct Line {
        std::string text;
        Tavrix::ELogLevel level;
    };
    std::vector<Line> lines;
};

class TestEnvironment : public Tavrix::IRuntimeEnvironment {
public:
    void* getPlatformServices() override { return nullptr; }
    Tavrix::IFileSystem* getFileSystem() override { return &fileSystem; }
    Tavrix::ILogger* getLogger() override { return &logger; }

    TestFileSystem fileSystem;
    TestLogger logger;
};

// A fresh empty folder, removed again at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return m_path; }
    // The folder as the runtime sees it, with a trailing separator.
    std::string withSeparator() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};
