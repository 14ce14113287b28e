#pragma once

#include "runtime/CGUID.h"
#include "runtime/IAsset.h"
#include "runtime/IGameLoader.h"
#include "runtime/IMetaData.h"
#include "runtime/IPackage.h"
#include "runtime/IPackageManager.h"
#include "runtime/IRuntimeEnvironment.h"

#include <cstdint>

namespace Tavrix {

// The runtime: packages, games and the services they share.
class IRuntime {
public:
    virtual bool init(IRuntimeEnvironment* environment) = 0; // slot 0
    virtual IPackageManager* getPackageManager() = 0;        // slot 1
    virtual IRuntimeEnvironment* getEnvironment() = 0;       // slot 2
    virtual const char* getVersion() const = 0;              // slot 3
    virtual IMetaData* createMetaData() = 0;                 // slot 4
    virtual void releaseMetaData(IMetaData* metaData) = 0;   // slot 5
    virtual IAsset* findAsset(const CGUID& id) = 0;          // slot 6: among live packages, or null
    virtual uint32_t getLivePackageCount() const = 0;        // slot 7
    // A loader for a package holding "main.lua"; null for null or none.
    virtual IGameLoader* getGameLoader(IPackage* package) = 0; // slot 8
    virtual ~IRuntime() = default;                             // slot 9
};

} // namespace Tavrix
