#pragma once

#include <string>
#include <vector>

namespace platform {

// One entry of a directory listing.
struct DirectoryEntry {
    std::string name; // the entry's own name, no folder
    bool isDirectory = false;
};

// Wildcard directory enumeration: a pattern is a folder path followed by a
// name pattern (only '*' and '?' are special), as in "projects/*" or "data/ab*". Everything up
// to the last '/' is the folder ("." when there is none). "." and ".." are
// listed like any other entry, so an existing folder listed with "*" always
// yields at least those two. Entries come in the order the system gives.
class DirectoryListing {
public:
    // False when the folder can't be read or no entry at all matches.
    bool open(const std::string& pattern);
    // The next entry, or false at the end.
    bool next(DirectoryEntry& entry);

private:
    std::vector<DirectoryEntry> m_entries;
    size_t m_position = 0;
};

} // namespace platform
