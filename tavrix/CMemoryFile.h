#pragma once

#include "runtime/IFileObject.h"

#include <cstddef>
#include <vector>

namespace Tavrix {

// A growable in-memory file; assets save their payload into one so the
// package can write its length first.
class CMemoryFile : public IFileObject {
public:
    bool read(void* buffer, uint32_t count) override;
    bool write(const void* data, uint32_t count) override;
    bool seek(int32_t offset) override;
    int32_t tell() override { return static_cast<int32_t>(m_position); }
    int32_t getSize() override { return static_cast<int32_t>(m_data.size()); }

    const std::vector<unsigned char>& data() const { return m_data; }

private:
    std::vector<unsigned char> m_data;
    size_t m_position = 0;
};

} // namespace Tavrix
