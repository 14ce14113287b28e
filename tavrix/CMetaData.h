#pragma once

#include "runtime/IMetaData.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tavrix {

// Key -> value pairs in insertion order; setting an existing key replaces its
// value in place.
class CMetaData : public IMetaData {
public:
    uint32_t getCount() const override { return static_cast<uint32_t>(m_entries.size()); }
    CString getKey(uint32_t index) const override;
    CVariant getValueByKey(const CString& key) const override;
    CVariant getValue(uint32_t index) const override;
    void setValue(const CString& key, const CVariant& value) override;

    void clear();

private:
    const CVariant* find(const CString& key) const;

    std::vector<std::pair<CString, CVariant>> m_entries;
    // Key -> position in m_entries; packages may hold many entries.
    std::unordered_map<std::string, size_t> m_index;
};

} // namespace Tavrix
