#include "CPackage.h"

namespace Tavrix {

CPackage::~CPackage() {
    for (IAsset* asset : m_assets)
        asset->release();
}

IAsset* CPackage::findAsset(const CString& name) const {
    for (IAsset* asset : m_assets)
        if (asset->getName() == name)
            return asset;
    return nullptr;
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
