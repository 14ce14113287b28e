/*
 * String helpers for suffix tests, trimming from the right, and joining path parts with a single
 * slash.
 */
#include "runtime/CString.h"

#include <cstring>

namespace Tavrix {

bool CString::endsWith(const char* ending) const {
    // A null suffix counts as a match, like an empty one.
    return ending ? endsWith(ending, std::strlen(ending)) : true;
}

bool CString::endsWith(const char* ending, size_t endingLength) const {
    if (endingLength > m_text.size())
        return false;
    return endingLength == 0 ||
           m_text.compare(m_text.size() - endingLength, endingLength, ending, endingLength) == 0;
}

CString CString::chopRight(size_t count) const {
    // Removing as many characters as the string holds, or more, gives the empty string.
    if (count >= m_text.size())
        return CString();
    return CString(m_text.substr(0, m_text.size() - count));
}

CString CString::operator/(const char* right) const {
    const std::string tail = right ? right : "";
    // An empty left side would turn a relative path into an absolute one.
    if (m_text.empty())
        return CString(tail);
    // For example, "a/" / "b" and "a" / "b" both give "a/b"; a leading slash on the right side is
    // kept as it is.
    if (m_text.back() == '/')
        return CString(m_text + tail);
    return CString(m_text + "/" + tail);
}

CString CString::operator/(const CString& right) const {
    return *this / right.get();
}

} // namespace Tavrix
