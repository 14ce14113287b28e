#pragma once

#include "runtime/TavrixExport.h"

#include <cstddef>
#include <string>

namespace Tavrix {

// The runtime's text type: every path and name crosses the interfaces as one.
// Holds arbitrary bytes; operator* and get() give a NUL-terminated view.
class TAVRIX_API CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(const char* data, size_t size) : m_text(data ? std::string(data, size) : std::string()) {}
    explicit CString(std::string text) : m_text(std::move(text)) {}

    const char* get() const { return m_text.c_str(); }
    const char* operator*() const { return m_text.c_str(); }
    size_t length() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    const std::string& str() const { return m_text; }

    bool endsWith(const char* ending) const;
    bool endsWith(const CString& ending) const { return endsWith(ending.get(), ending.length()); }
    bool endsWith(const char* ending, size_t endingLength) const;

    // The text less its last `count` bytes (empty when it is shorter).
    CString chopRight(size_t count) const;

    // Path join: left, one '/', right.
    CString operator/(const char* right) const;
    CString operator/(const CString& right) const;

    CString operator+(const char* right) const { return CString(m_text + (right ? right : "")); }
    CString operator+(const CString& right) const { return CString(m_text + right.m_text); }
    CString& operator+=(const CString& right) {
        m_text += right.m_text;
        return *this;
    }

    bool operator==(const CString& other) const { return m_text == other.m_text; }
    bool operator!=(const CString& other) const { return m_text != other.m_text; }
    // Byte order, unsigned, shorter prefix first.
    bool operator<(const CString& other) const { return m_text < other.m_text; }

private:
    std::string m_text;
};

} // namespace Tavrix
