/*
 * Wraps an open C stream as a runtime file object that owns the stream and closes it on
 * destruction.
 */
#pragma once

#include "runtime/IFileObject.h"

#include <cstdio>

// A file object over a standard I/O stream, as the host's is.
class TestFile : public Tavrix::IFileObject {
public:
    TestFile(std::FILE* stream, int32_t size) : m_stream(stream), m_size(size) {}
    ~TestFile() override { std::fclose(m_stream); }
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;

    bool read(void* buffer, uint32_t count) override {
        // read and write succeed only when the whole count is transferred, so a short read at end
        // of file returns false.
        return std::fread(buffer, 1, count, m_stream) == count;
    }
    bool write(const void* data, uint32_t count) override {
        return std::fwrite(data, 1, count, m_stream) == count;
    }
    // Offsets are absolute from the start of the file.
    bool seek(int32_t offset) override { return std::fseek(m_stream, offset, SEEK_SET) == 0; }
    int32_t tell() override { return static_cast<int32_t>(std::ftell(m_stream)); }
    // Returns the size given at construction, not the current length, so writes do not change it.
    int32_t getSize() override { return m_size; }

private:
    std::FILE* m_stream;
    int32_t m_size;
};
