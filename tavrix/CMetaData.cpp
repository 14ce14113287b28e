/*
 * Keeps entries in a vector for access by index and a map from key text to vector position for
 * lookup. The two must change together, as setValue and clear do.
 */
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
    // emplace inserts only a new key, mapped to the position its entry is about to take. An
    // existing key keeps its slot, and only its value changes.
    auto [position, added] = m_index.emplace(key.str(), m_entries.size());
    if (added)
        m_entries.emplace_back(key, value);
    else
        m_entries[position->second].second = value;
}

void CMetaData::clear() {
    m_entries.clear();
    m_index.clear();
}

const CVariant* CMetaData::find(const CString& key) const {
    auto found = m_index.find(key.str());
    return found != m_index.end() ? &m_entries[found->second].second : nullptr;
}

} // namespace Tavrix
