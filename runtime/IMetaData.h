#pragma once

#include "runtime/CString.h"
#include "runtime/CVariant.h"

#include <cstdint>

namespace Tavrix {

// An ordered store of key -> value pairs, in insertion order.
class IMetaData {
public:
    virtual uint32_t getCount() const = 0;                        // slot 0
    virtual CString getKey(uint32_t index) const = 0;             // slot 1: "" when out of range
    virtual CVariant getValueByKey(const CString& key) const = 0; // slot 2: none when absent
    virtual CVariant getValue(uint32_t index) const = 0;          // slot 3: none when out of range
    virtual void setValue(const CString& key,
                          const CVariant& value) = 0; // slot 4: replaces an existing key's value
    virtual ~IMetaData() = default;                   // slot 5
};

} // namespace Tavrix
