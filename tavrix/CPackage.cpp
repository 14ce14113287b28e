/*
 * Owns a loaded package's assets and releases each one on destruction. After the reader fills
 * assets(), indexAssets rebuilds the name and id lookups, and emplace keeps the first asset for a
 * duplicate key.
 */
#include "CPackage.h"

namespace Tavrix {

CPackage::~CPackage() {
    for (IAsset* asset : m_assets)
        asset->release();
}

namespace {

// Uses the raw 16 id bytes as the map key, including any zero bytes.
std::string idKey(const CGUID& id) {
    return std::string(reinterpret_cast<const char*>(id.bytes), sizeof(id.bytes));
}

} // namespace

void CPackage::indexAssets() {
    m_byName.clear();
    m_byId.clear();
    for (IAsset* asset : m_assets) {
        m_byName.emplace(asset->getName().str(), asset);
        m_byId.emplace(idKey(asset->getUniqueID()), asset);
    }
}

IAsset* CPackage::findAsset(const CString& name) const {
    auto found = m_byName.find(name.str());
    return found != m_byName.end() ? found->second : nullptr;
}

CAssetRef CPackage::getAssetRef(uint32_t index) const {
    return index < m_assets.size() ? CAssetRef(m_assets[index]->getUniqueID()) : CAssetRef();
}

IAsset* CPackage::findAssetById(const CGUID& id) const {
    auto found = m_byId.find(idKey(id));
    return found != m_byId.end() ? found->second : nullptr;
}

} // namespace Tavrix
