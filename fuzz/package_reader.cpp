// Feeds arbitrary bytes to the runtime as the one package file of a search
// path: the scan reads its header, the load and a builder read all of it, and
// whatever loads is written back out.
#include "runtime/CPackageBuilder.h"
#include "runtime/Tavrix.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// An in-memory file. Reads advance a position through the bytes, and writes only append.
class MemoryFile : public Tavrix::IFileObject {
public:
    // Copies the input, so each open of the package gets its own bytes and its own position.
    MemoryFile(const uint8_t* data, size_t size) : m_data(data, data + size) {}
    // An empty file, used for every open in write mode.
    MemoryFile() = default;
    bool read(void* buffer, uint32_t count) override {
        if (count > m_data.size() - m_position)
            return false;
        if (count)
            std::memcpy(buffer, m_data.data() + m_position, count);
        m_position += count;
        return true;
    }
    // Bytes always go to the end, wherever the position is, and the write never fails.
    bool write(const void* data, uint32_t count) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_data.insert(m_data.end(), bytes, bytes + count);
        return true;
    }
    // Negative offsets are refused; any other offset is taken as an absolute position from the
    // start.
    bool seek(int32_t offset) override {
        if (offset < 0)
            return false;
        m_position = static_cast<size_t>(offset);
        return true;
    }
    int32_t tell() override { return static_cast<int32_t>(m_position); }
    int32_t getSize() override { return static_cast<int32_t>(m_data.size()); }

private:
    std::vector<uint8_t> m_data;
    size_t m_position = 0;
};

// A file system that holds one readable package and swallows whatever is written.
class MemoryFileSystem : public Tavrix::IFileSystem {
public:
    MemoryFileSystem(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // Each write open returns a fresh empty MemoryFile, so a builder's save lands in memory and is
    // freed on close.
    Tavrix::IFileObject* open(const Tavrix::CString& path, int32_t write) override {
        if (write)
            return new MemoryFile();
        // Only the exact path "mem/input.mpkg" opens for reading; any other read path gets null.
        return path == Tavrix::CString("mem/input.mpkg") ? new MemoryFile(m_data, m_size) : nullptr;
    }
    void close(Tavrix::IFileObject* file) override { delete file; }
    // Answers only the folder "mem/", always with the one package. The ending filter is ignored.
    bool search(Tavrix::IFileSearchCallback* callback, const char* folder, const char*) override {
        if (Tavrix::CString(folder) != Tavrix::CString("mem/"))
            return false;
        callback->onFile("mem/input.mpkg");
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// Drops every log line so the runtime's messages add no output.
class SilentLogger : public Tavrix::ILogger {
public:
    void log(const char*, Tavrix::ELogLevel) override {}
};

// Owns the file system and logger and lends them out as pointers, which stay valid while this
// object lives.
class Environment : public Tavrix::IRuntimeEnvironment {
public:
    Environment(const uint8_t* data, size_t size) : m_files(data, size) {}
    void* getPlatformServices() override { return nullptr; }
    Tavrix::IFileSystem* getFileSystem() override { return &m_files; }
    Tavrix::ILogger* getLogger() override { return &m_logger; }

private:
    MemoryFileSystem m_files;
    SilentLogger m_logger;
};

// Touches every metadata value as text and every asset reference, so the loaded package is read in
// full. The results are discarded.
void readAll(Tavrix::IPackage* package) {
    Tavrix::IMetaData* meta = package->getMetaData();
    for (uint32_t i = 0; i < meta->getCount(); ++i)
        meta->getValue(i).toString();
    for (uint32_t i = 0; i < package->getAssetCount(); ++i)
        package->getAssetRef(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs over 16 MiB (1 << 24 = 16777216 bytes) are skipped.
    if (size > (1u << 24))
        return 0;
    Environment environment(data, size);
    Tavrix::IRuntime* runtime = nullptr;
    if (!Tavrix::create(&runtime))
        return 0;
    // The runtime gets the in-memory environment, so all its file access goes through
    // MemoryFileSystem.
    runtime->init(&environment);
    Tavrix::IPackageManager* manager = runtime->getPackageManager();
    manager->addSearchPath("mem");
    manager->scanPackages();
    for (uint32_t i = 0; i < manager->getKnownPackageCount(); ++i) {
        const Tavrix::CString name = manager->getKnownPackageName(i);
        if (Tavrix::IPackage* package = manager->loadPackage(name))
            readAll(package);
        // The builder path runs for every known name, even when loadPackage returned null. The
        // builder is released whether or not its load succeeded.
        Tavrix::CPackageBuilder* builder = manager->createPackageBuilder(name);
        if (builder->load())
            builder->save();
        manager->releasePackageBuilder(builder);
    }
    // The runtime is destroyed here, before the environment it uses goes out of scope at the end
    // of the function.
    Tavrix::destroy(runtime);
    return 0;
}
