#pragma once

#include "runtime/CGUID.h"
#include "runtime/CRuntimeObject.h"
#include "runtime/CString.h"
#include "runtime/IAsset.h"
#include "runtime/IMetaData.h"
#include "runtime/TavrixExport.h"

#include <memory>
#include <new>
#include <vector>

namespace Tavrix {

class CPackageManager;
class CMetaData;

// Builds a package of one name and writes it as a file. Made and released by
// the package manager; owns the assets added to it.
class TAVRIX_API CPackageBuilder : public CRuntimeObject {
public:
    CPackageBuilder(CPackageManager* manager, const CString& name);
    ~CPackageBuilder() override;

    const CString& getName() const { return m_name; }

    // Looks up whether the last scan found a saved package of this name whose
    // header reads (nothing more is read), so that save() replaces it; true
    // when one was found. The builder's metadata and assets are left as they
    // are: nothing of an earlier save comes back into a new package. A
    // broken file of this name gets an error line.
    bool load();
    // Writes the package; replaces a saved package of the same name.
    bool save();

    // Takes ownership of an asset made from this builder's memory.
    void addAsset(IAsset* asset);
    // The asset leaves the package and is released.
    void removeAsset(IAsset* asset);
    IMetaData* getMetaData();

    uint32_t getAssetCount() const { return static_cast<uint32_t>(m_assets.size()); }
    IAsset* getAsset(uint32_t index) const { return index < m_assets.size() ? m_assets[index] : nullptr; }

    // Makes an asset of class T in the builder's memory, names it, gives it a
    // fresh id and adds it. Null when memory runs out.
    template <class T> T* createAsset(const CString& name) {
        void* memory = zalloc(sizeof(T));
        if (!memory)
            return nullptr;
        T* asset = new (memory) T(this);
        asset->setName(name);
        asset->setUniqueID(CGUID::generate());
        addAsset(asset);
        return asset;
    }

    ILogger* getLogger() const override;

private:
    void releaseAssets();

    CPackageManager* m_manager;
    CString m_name;
    std::unique_ptr<CMetaData> m_metaData;
    std::vector<IAsset*> m_assets;
};

} // namespace Tavrix
