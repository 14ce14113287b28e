#pragma once

#include "CMetaData.h"
#include "runtime/CRuntimeObject.h"
#include "runtime/IPackage.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Tavrix {

// A loaded package. Its assets live in its memory and die with it.
class CPackage : public IPackage, public CRuntimeObject {
public:
    CPackage(const CString& name, ILogger* logger) : m_name(name), m_logger(logger) {}
    ~CPackage() override;
    CPackage(const CPackage&) = delete;
    CPackage& operator=(const CPackage&) = delete;

    const CString& getName() const override { return m_name; }
    IAsset* findAsset(const CString& name) const override;
    uint32_t getAssetCount() const override { return static_cast<uint32_t>(m_assets.size()); }
    CAssetRef getAssetRef(uint32_t index) const override;
    IMetaData* getMetaData() override { return &m_metaData; }

    IAsset* findAssetById(const CGUID& id) const;
    ILogger* getLogger() const override { return m_logger; }

    // Filled by the package reader; indexAssets() once it is done.
    CMetaData& metaData() { return m_metaData; }
    std::vector<IAsset*>& assets() { return m_assets; }
    void indexAssets();

private:
    CString m_name;
    ILogger* m_logger;
    CMetaData m_metaData;
    std::vector<IAsset*> m_assets;
    // Games and the overlay look assets up while they run; the first asset
    // of a name or id wins.
    std::unordered_map<std::string, IAsset*> m_byName;
    std::unordered_map<std::string, IAsset*> m_byId;
};

} // namespace Tavrix
