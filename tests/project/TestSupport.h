#pragma once

#include "env/NativeEnv.h"
#include "runtime/IFileObject.h"
#include "runtime/IRuntime.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A file held in memory, for feeding bytes to loaders.
class MemoryFile : public Tavrix::IFileObject {
public:
    explicit MemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}
    bool read(void* buffer, uint32_t count) override;
    bool write(const void*, uint32_t) override { return false; }
    bool seek(int32_t offset) override;
    int32_t tell() override { return static_cast<int32_t>(m_position); }
    int32_t getSize() override { return static_cast<int32_t>(m_bytes.size()); }

private:
    std::string m_bytes;
    size_t m_position = 0;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    const std::filesystem::path& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return (m_path / relative).string(); }
    // Writes a file, creating its folders.
    void write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

// The WAV header fields the importer looks at.
struct WavDescription {
    uint16_t formatTag = 1; // 1 integer PCM, 3 float
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;
};

// A RIFF/WAVE file of one "fmt " and one "data" chunk. `declaredDataSize`
// lets a test claim more data than follows.
std::string makeWav(const WavDescription& description, const std::string& data,
                    int64_t declaredDataSize = -1);

// A runtime initialised with a native environment whose packages live in
// `packageFolder`.
class TestRuntime {
public:
    explicit TestRuntime(const std::string& packageFolder);
    ~TestRuntime();
    Tavrix::IRuntime* get() const { return m_runtime; }
    const std::shared_ptr<NativeEnv>& environment() const { return m_environment; }

private:
    std::shared_ptr<NativeEnv> m_environment;
    Tavrix::IRuntime* m_runtime = nullptr;
};

// The lines a piece of output consists of.
std::vector<std::string> splitLines(const std::string& text);
