#pragma once

#include "runtime/IFileObject.h"

namespace Tavrix {

// A read-only window of `length` bytes onto another file, starting at its
// current position: an asset loading its payload cannot read past it.
class CBoundedFile : public IFileObject {
public:
    CBoundedFile(IFileObject* base, uint32_t length) : m_base(base), m_length(length) {}

    bool read(void* buffer, uint32_t count) override;
    bool write(const void*, uint32_t) override { return false; }
    bool seek(int32_t offset) override;
    int32_t tell() override { return static_cast<int32_t>(m_position); }
    int32_t getSize() override { return static_cast<int32_t>(m_length); }

private:
    IFileObject* m_base;
    uint32_t m_length;
    uint32_t m_position = 0;
    bool m_failed = false;
};

} // namespace Tavrix
