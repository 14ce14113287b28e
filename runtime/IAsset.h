#pragma once

#include "runtime/CGUID.h"
#include "runtime/CString.h"
#include "runtime/IFileObject.h"

#include <cstdint>

namespace Tavrix {

enum EAssetType : int32_t {
    eAssetType_None = 0,
    eAssetType_Data = 1,
    eAssetType_Code = 2,
    eAssetType_Image = 3,
    eAssetType_Sound = 4,
};

// A named, uniquely identified piece of a package.
class IAsset {
public:
    // Payload only: name, id and type are stored by the package around it.
    virtual bool load(IFileObject* file) = 0;      // slot 0
    virtual bool save(IFileObject* file) = 0;      // slot 1
    virtual bool validate() = 0;                   // slot 2
    virtual void release() = 0;                    // slot 3: destroys the asset and frees its memory
    virtual EAssetType getType() const = 0;        // slot 4
    virtual const CGUID& getUniqueID() const = 0;  // slot 5
    virtual bool isLoaded() const = 0;             // slot 6
    virtual bool isNamedAsset() const = 0;         // slot 7
    virtual const CString& getName() const = 0;    // slot 8
    virtual ~IAsset() = default;                   // slot 9
    virtual void setUniqueID(const CGUID& id) = 0; // slot 10
    virtual void setLoaded(bool loaded) = 0;       // slot 11
    virtual void setName(const CString& name) = 0; // slot 12
};

} // namespace Tavrix
