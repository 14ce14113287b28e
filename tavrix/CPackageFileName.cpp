/*
 * Turns a package name into a file name. Bytes other than letters, digits, '.', '_' and '-' become
 * '_', as does a leading '.', and the stem is cut at 200 bytes.
 */
#include "CPackageFileName.h"

#include <cstdint>
#include <cstdio>

namespace Tavrix {

namespace {

// Leaves room for the hash and ".mpkg" within the usual 255-byte limit.
constexpr size_t kMaxStemLength = 200;

bool isPlainByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

uint32_t fnv1a(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

CString CPackageFileName::fromPackageName(const CString& packageName) {
    const std::string& name = packageName.str();
    std::string stem;
    bool changed = name.empty() || name.size() > kMaxStemLength;
    for (size_t i = 0; i < name.size() && i < kMaxStemLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool keep = isPlainByte(c) && !(i == 0 && c == '.');
        stem += keep ? static_cast<char>(c) : '_';
        changed = changed || !keep;
    }
    // Any change, an empty name or a cut appends '-' and the 32-bit FNV-1a hash of the whole name
    // as eight hex digits. For example, "a/b" becomes "a_b-", then the hash, then ".mpkg", while
    // "game" stays "game.mpkg".
    if (changed) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "-%08x", fnv1a(name));
        stem += suffix;
    }
    return CString(stem + ".mpkg");
}

} // namespace Tavrix
