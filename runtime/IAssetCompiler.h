#pragma once

namespace Tavrix {

class IAsset;
class IMetaData;

// Host side: imports an asset's source file into a fresh asset. Never deleted
// through this interface.
class IAssetCompiler {
public:
    virtual bool compileAsset(IAsset* asset, IMetaData* metadata) = 0; // slot 0

protected:
    ~IAssetCompiler() = default;
};

} // namespace Tavrix
