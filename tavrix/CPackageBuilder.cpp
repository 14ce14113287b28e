#include "runtime/CPackageBuilder.h"

#include "CMetaData.h"
#include "CPackageManager.h"

#include <algorithm>

namespace Tavrix {

CPackageBuilder::CPackageBuilder(CPackageManager* manager, const CString& name)
    : m_manager(manager), m_name(name), m_metaData(std::make_unique<CMetaData>()) {}

CPackageBuilder::~CPackageBuilder() {
    releaseAssets();
}

bool CPackageBuilder::load() {
    // Only the header is read: an earlier save's metadata and assets never
    // reach the builder, so save() writes exactly what the builder was given.
    return m_manager->hasReadablePackage(m_name);
}

bool CPackageBuilder::save() {
    return m_manager->savePackage(m_name, *m_metaData, m_assets);
}

void CPackageBuilder::addAsset(IAsset* asset) {
    if (!asset || std::find(m_assets.begin(), m_assets.end(), asset) != m_assets.end())
        return;
    // A package finds assets by name: a second asset of a name replaces the
    // first rather than hiding behind it.
    if (asset->isNamedAsset()) {
        auto same = std::find_if(m_assets.begin(), m_assets.end(),
                                 [&](IAsset* existing) { return existing->getName() == asset->getName(); });
        if (same != m_assets.end()) {
            (*same)->release();
            *same = asset;
            return;
        }
    }
    m_assets.push_back(asset);
}

void CPackageBuilder::removeAsset(IAsset* asset) {
    auto found = std::find(m_assets.begin(), m_assets.end(), asset);
    if (found == m_assets.end())
        return;
    m_assets.erase(found);
    asset->release();
}

IMetaData* CPackageBuilder::getMetaData() {
    return m_metaData.get();
}

ILogger* CPackageBuilder::getLogger() const {
    return m_manager->getLogger();
}

void CPackageBuilder::releaseAssets() {
    for (IAsset* asset : m_assets)
        asset->release();
    m_assets.clear();
}

} // namespace Tavrix
