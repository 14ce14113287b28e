#include "env/FileSystem.h"

#include "env/ConsoleLine.h"
#include "env/FileObject.h"
#include "platform/DirectoryListing.h"

#include <string>

namespace {

bool endsWith(const std::string& text, const char* ending) {
    const std::string suffix(ending);
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The folder part of a search pattern: up to and including its last separator.
std::string parentOf(const std::string& folder) {
    const size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

} // namespace

Tavrix::IFileObject* FileSystem::open(const Tavrix::CString& path, int32_t write) {
    std::unique_ptr<FileObject> file = FileObject::open(path, write != 0);
    if (!file)
        return nullptr;
    writeConsoleLine("OPEN: " + path.str());
    return file.release();
}

void FileSystem::close(Tavrix::IFileObject* file) {
    if (!file)
        return;
    if (const auto* own = dynamic_cast<const FileObject*>(file))
        writeConsoleLine("CLOSE: " + own->getPath().str());
    delete file;
}

bool FileSystem::search(Tavrix::IFileSearchCallback* callback, const char* folder, const char* ending) {
    const std::string folderText = folder ? folder : "";
    const std::string pattern = folderText + "*";
    writeConsoleLine("SEARCH: " + pattern);

    platform::DirectoryListing listing;
    if (!listing.open(pattern))
        return false;
    // Entries are joined to the folder they lie in, so a pattern without a
    // trailing separator still reports real paths ("data" -> "database.txt").
    const std::string entryFolder = parentOf(folderText);
    platform::DirectoryEntry entry;
    while (listing.next(entry)) {
        if (entry.isDirectory)
            continue;
        const std::string path = entryFolder + entry.name;
        if (ending && !endsWith(path, ending))
            continue;
        if (callback)
            callback->onFile(Tavrix::CString(path));
    }
    return true;
}
