#pragma once

#include "runtime/CRuntimeObject.h"
#include "runtime/IAsset.h"

namespace Tavrix {

// Makes an empty asset of a stored type in the owner's memory.
class CAssetFactory {
public:
    // Null for a type this runtime has no class for, or without memory.
    static IAsset* create(int32_t type, CRuntimeObject& owner);
};

} // namespace Tavrix
