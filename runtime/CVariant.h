#pragma once

#include "runtime/CString.h"
#include "runtime/TavrixExport.h"

#include <cstdint>

namespace Tavrix {

enum EVariantType : int32_t {
    eVariantType_None = 0,
    eVariantType_Bool = 1,
    eVariantType_Integer = 2, // 64-bit signed
    eVariantType_Float = 3,   // 32-bit
    eVariantType_Reserved = 4,
    eVariantType_String = 5,
};

// A typed metadata value: nothing, a 64-bit integer, a float or a string.
class TAVRIX_API CVariant {
public:
    CVariant() = default;
    explicit CVariant(const CString& value) { set(value); }
    explicit CVariant(long long value) { set(value); }
    explicit CVariant(float value) { set(value); }

    void set(const CString& value);
    void set(long long value);
    void set(float value);
    void clear();

    EVariantType type() const { return m_type; }
    long long getInteger() const { return m_integer; }
    float getFloat() const { return m_float; }
    const CString& getString() const { return m_string; }

    // Integers in decimal, floats in the shortest text that reads back the same
    // value, strings unchanged, nothing as "".
    CString toString() const;

    bool operator==(const CVariant& other) const;
    bool operator!=(const CVariant& other) const { return !(*this == other); }

private:
    EVariantType m_type = eVariantType_None;
    long long m_integer = 0;
    float m_float = 0.0f;
    CString m_string;
};

} // namespace Tavrix
