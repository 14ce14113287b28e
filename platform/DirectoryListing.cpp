/*
 * Lists the entries of one folder whose names match a wildcard pattern. open splits the pattern at
 * its last slash and reads the whole folder at once. It keeps each matching name along with a
 * directory flag taken from stat, and it resets the read position. next then hands the stored
 * entries out in order. Calling open again discards the earlier results.
 */
#include "platform/DirectoryListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace platform {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Examples: "data/ab*" gives folder "data" and name pattern "ab*". "/x" gives "/", so the root
// never becomes an empty path. A bare "*" gives "." and "*".
void splitPattern(const std::string& pattern, std::string& folder, std::string& namePattern) {
    const size_t slash = pattern.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        namePattern = pattern;
    } else {
        folder = slash == 0 ? "/" : pattern.substr(0, slash);
        namePattern = pattern.substr(slash + 1);
    }
}

// Only '*' (any run of characters) and '?' (one character) are special, as in
// the Windows enumeration; brackets and backslashes in names are literal.
bool matchesWildcard(const char* pattern, const char* name) {
    // After a mismatch that follows a '*', matching resumes just past that star, one name
    // character later. Tracing "ab*" against "abxy": a and b match, and the star records x. The
    // empty rest of the pattern then fails on x and y in turn until the name ends, and the
    // trailing check succeeds.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool isDirectoryPath(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, and an entry that stat can't read counts as a non-directory.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool DirectoryListing::open(const std::string& pattern) {
    m_entries.clear();
    m_position = 0;

    std::string folder;
    std::string namePattern;
    splitPattern(pattern, folder, namePattern);

    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return false;

    // The root gets no doubled slash: "/" plus "etc" gives "/etc".
    const std::string prefix = folder == "/" ? "/" : folder + "/";
    while (const dirent* item = readdir(dir.get())) {
        // Like the Windows enumeration, "*" also matches "." and "..".
        if (!matchesWildcard(namePattern.c_str(), item->d_name))
            continue;
        DirectoryEntry entry;
        entry.name = item->d_name;
        entry.isDirectory = isDirectoryPath(prefix + entry.name);
        m_entries.push_back(std::move(entry));
    }
    return !m_entries.empty();
}

bool DirectoryListing::next(DirectoryEntry& entry) {
    if (m_position >= m_entries.size())
        return false;
    entry = m_entries[m_position++];
    return true;
}

} // namespace platform
