/*
 * Holds files as byte vectors in a map keyed by path. Each open wraps the map's vector in a
 * MemoryFile that the system keeps owning, so tests can preload inputs and inspect written bytes
 * afterwards.
 */
#include "MemoryFileSystem.h"

#include <algorithm>
#include <cstring>

bool MemoryFile::read(void* buffer, uint32_t count) {
    ++reads;
    // Clamps the position to the size, so size 10 with position 12 leaves 0 bytes available.
    const size_t available = m_bytes.size() - std::min(m_position, m_bytes.size());
    const size_t copied = std::min<size_t>(count, available);
    if (copied != 0)
        std::memcpy(buffer, m_bytes.data() + m_position, copied);
    m_position += copied;
    return copied == count;
}

bool MemoryFile::write(const void* data, uint32_t count) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Inserts at the position instead of overwriting, so later bytes shift along.
    m_bytes.insert(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), bytes, bytes + count);
    m_position += count;
    return true;
}

bool MemoryFile::seek(int32_t offset) {
    if (offset < 0 || static_cast<size_t>(offset) > m_bytes.size())
        return false;
    m_position = static_cast<size_t>(offset);
    return true;
}

Tavrix::IFileObject* MemoryFileSystem::open(const Tavrix::CString& path, int32_t write) {
    ++opens;
    if (failOpen)
        return nullptr;
    auto found = files.find(path.str());
    if (write)
        found = files.insert_or_assign(path.str(), std::vector<uint8_t>()).first;
    else if (found == files.end())
        return nullptr;
    opened.push_back(std::make_unique<MemoryFile>(found->second));
    return opened.back().get();
}

void MemoryFileSystem::close(Tavrix::IFileObject* file) {
    ++closes;
    if (file)
        static_cast<MemoryFile*>(file)->closed = true;
}
