#pragma once

#include "runtime/IFileObject.h"

#include <cstdint>

namespace Tavrix {

// Counts the bytes written through it and passes them on to `base`; with no
// base it only counts. An asset saved once into a bare counter gives its
// payload length, so the package can write that length before streaming the
// payload itself to the file, with no copy in memory.
class CCountingFile : public IFileObject {
public:
    explicit CCountingFile(IFileObject* base = nullptr) : m_base(base) {}

    uint64_t written() const { return m_written; }

    bool read(void*, uint32_t) override { return false; }
    bool write(const void* data, uint32_t count) override;
    bool seek(int32_t) override { return false; }
    int32_t tell() override;
    int32_t getSize() override { return 0; }

private:
    IFileObject* m_base;
    uint64_t m_written = 0;
};

} // namespace Tavrix
