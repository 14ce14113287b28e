#pragma once

#include "runtime/CAssetRef.h"
#include "runtime/CString.h"
#include "runtime/IAsset.h"
#include "runtime/IMetaData.h"

#include <cstdint>

namespace Tavrix {

// A loaded package: metadata and assets. Owned by the runtime.
class IPackage {
public:
    virtual const CString& getName() const = 0;               // slot 0
    virtual IAsset* findAsset(const CString& name) const = 0; // slot 1: by asset name, or null
    virtual uint32_t getAssetCount() const = 0;               // slot 2
    virtual CAssetRef getAssetRef(uint32_t index) const = 0;  // slot 3: a null id when out of range
    virtual IMetaData* getMetaData() = 0;                     // slot 4

protected:
    ~IPackage() = default;
};

} // namespace Tavrix
