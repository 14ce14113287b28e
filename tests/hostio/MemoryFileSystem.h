/*
 * Declares the in-memory file and file system that tests hand to code expecting the runtime's file
 * interfaces, with public counters and flags to assert on.
 */
#pragma once

#include "runtime/IFileObject.h"
#include "runtime/IFileSystem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Files held in memory. Reads behave like fread: a short read copies what is
// left and reports failure.
class MemoryFile : public Tavrix::IFileObject {
public:
    explicit MemoryFile(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    bool read(void* buffer, uint32_t count) override;
    bool write(const void* data, uint32_t count) override;
    bool seek(int32_t offset) override;
    int32_t tell() override { return static_cast<int32_t>(m_position); }
    int32_t getSize() override { return static_cast<int32_t>(m_bytes.size()); }

    // Counts read calls, short ones included.
    int reads = 0;
    bool closed = false;

private:
    // A reference into MemoryFileSystem::files, so writes land in the map and every file opened on
    // one path shares the bytes.
    std::vector<uint8_t>& m_bytes;
    size_t m_position = 0;
};

class MemoryFileSystem : public Tavrix::IFileSystem {
public:
    Tavrix::IFileObject* open(const Tavrix::CString& path, int32_t write) override;
    void close(Tavrix::IFileObject* file) override;
    bool search(Tavrix::IFileSearchCallback*, const char*, const char*) override { return false; }

    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::unique_ptr<MemoryFile>> opened;
    // Makes every open return null, for testing failure paths.
    bool failOpen = false;
    int opens = 0;
    int closes = 0;
};
