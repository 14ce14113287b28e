/*
 * A tagged value holding nothing, an integer, a float or a string. Each setter first clears every
 * field, so a value of another type never lingers. toString formats numbers with to_chars, and
 * equality compares only the field that the type tag selects.
 */
#include "runtime/CVariant.h"

#include <charconv>
#include <cstring>

namespace Tavrix {

void CVariant::set(const CString& value) {
    clear();
    m_type = eVariantType_String;
    m_string = value;
}

void CVariant::set(long long value) {
    clear();
    m_type = eVariantType_Integer;
    m_integer = value;
}

void CVariant::set(float value) {
    clear();
    m_type = eVariantType_Float;
    m_float = value;
}

void CVariant::clear() {
    m_type = eVariantType_None;
    m_integer = 0;
    m_float = 0.0f;
    m_string = CString();
}

CString CVariant::toString() const {
    // 64 bytes exceed the longest long long text and the shortest-form float text, so to_chars
    // succeeds and result.ptr marks the end of the text.
    char buffer[64];
    switch (m_type) {
    case eVariantType_Integer: {
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), m_integer);
        return CString(buffer, static_cast<size_t>(result.ptr - buffer));
    }
    case eVariantType_Float: {
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), m_float);
        return CString(buffer, static_cast<size_t>(result.ptr - buffer));
    }
    case eVariantType_String:
        return m_string;
    default:
        return CString();
    }
}

bool CVariant::operator==(const CVariant& other) const {
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case eVariantType_Integer:
        return m_integer == other.m_integer;
    case eVariantType_Float:
        // Bitwise, so a stored NaN still equals its copy.
        return std::memcmp(&m_float, &other.m_float, sizeof(float)) == 0;
    case eVariantType_String:
        return m_string == other.m_string;
    default:
        // Two values of any other type, such as two None values, compare equal once their tags
        // match.
        return true;
    }
}

} // namespace Tavrix
