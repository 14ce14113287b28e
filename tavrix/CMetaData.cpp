#include "CMetaData.h"

namespace Tavrix {

CString CMetaData::getKey(uint32_t index) const {
    return index < m_entries.size() ? m_entries[index].first : CString();
}

CVariant CMetaData::getValueByKey(const CString& key) const {
    const CVariant* value = find(key);
    return value ? *value : CVariant();
}

CVariant CMetaData::getValue(uint32_t index) const {
    return index < m_entries.size() ? m_entries[index].second : CVariant();
}

void CMetaData::setValue(const CString& key, const CVariant& value) {
    for (auto& entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.emplace_back(key, value);
}

const CVariant* CMetaData::find(const CString& key) const {
    for (const auto& entry : m_entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

} // namespace Tavrix
