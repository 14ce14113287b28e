#include "CPackage.h"

namespace Tavrix {

CPackage::~CPackage() {
    for (IAsset* asset : m_assets)
        asset->release();
}

void CPackage::indexAssets() {
    m_byName.clear();
    for (IAsset* asset : m_assets)
        m_byName.emplace(asset->getName().str(), asset);
}

IAsset* CPackage::findAsset(const CString& name) const {
    auto found = m_byName.find(name.str());
    return found != m_byName.end() ? found->second : nullptr;
}

CAssetRef CPackage::getAssetRef(uint32_t index) const {
    return index < m_assets.size() ? CAssetRef(m_assets[index]->getUniqueID()) : CAssetRef();
}

IAsset* CPackage::findAssetById(const CGUID& id) const {
    for (IAsset* asset : m_assets)
        if (asset->getUniqueID() == id)
            return asset;
    return nullptr;
}

} // namespace Tavrix
