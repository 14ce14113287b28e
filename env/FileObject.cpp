#include "env/FileObject.h"

#include <sys/stat.h>

#include <limits>

namespace {

bool isDirectory(FILE* stream) {
    struct stat info;
    return fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::unique_ptr<FileObject> FileObject::open(const Tavrix::CString& path, bool write) {
    // A path with a NUL inside would name a different, shorter path.
    if (path.str().find('\0') != std::string::npos)
        return nullptr;
    std::unique_ptr<FileObject> file(new FileObject());
    file->m_stream = std::fopen(*path, write ? "wb" : "rb");
    if (!file->m_stream)
        return nullptr;
    // A directory opens for reading on this platform but is no file.
    if (isDirectory(file->m_stream))
        return nullptr;
    file->m_path = path;
    if (!write && !file->measureSize())
        return nullptr;
    return file;
}

FileObject::~FileObject() {
    if (m_stream)
        std::fclose(m_stream); // flushes first
}

bool FileObject::measureSize() {
    if (fseeko(m_stream, 0, SEEK_END) != 0)
        return false;
    const off_t end = ftello(m_stream);
    // Sizes are 32-bit signed: a longer file can't be described, so refuse it.
    if (end < 0 || end > std::numeric_limits<int32_t>::max())
        return false;
    m_size = static_cast<int32_t>(end);
    return fseeko(m_stream, 0, SEEK_SET) == 0;
}

bool FileObject::read(void* buffer, uint32_t count) {
    if (count == 0)
        return true;
    if (!buffer)
        return false;
    return std::fread(buffer, 1, count, m_stream) == count;
}

bool FileObject::write(const void* data, uint32_t count) {
    if (count == 0)
        return true;
    if (!data)
        return false;
    return std::fwrite(data, 1, count, m_stream) == count;
}

bool FileObject::seek(int32_t offset) {
    if (offset < 0)
        return false;
    return fseeko(m_stream, offset, SEEK_SET) == 0;
}

int32_t FileObject::tell() {
    const off_t position = ftello(m_stream);
    if (position < 0 || position > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(position);
}
