/*
 * Turns a stored asset type number into an empty asset of the matching class, built by placement
 * new in memory the owner allocates with zalloc, which matches the owner's zfree path in
 * CAsset::release.
 */
#include "CAssetFactory.h"

#include "runtime/CCodeAsset.h"
#include "runtime/CImageAsset.h"
#include "runtime/CSoundAsset.h"

#include <new>

namespace Tavrix {

namespace {

template <class T> IAsset* construct(CRuntimeObject& owner) {
    void* memory = owner.zalloc(sizeof(T));
    return memory ? new (memory) T(&owner) : nullptr;
}

} // namespace

// None, Data and any unknown type number all give null.
IAsset* CAssetFactory::create(int32_t type, CRuntimeObject& owner) {
    switch (type) {
    case eAssetType_Code:
        return construct<CCodeAsset>(owner);
    case eAssetType_Image:
        return construct<CImageAsset>(owner);
    case eAssetType_Sound:
        return construct<CSoundAsset>(owner);
    default:
        return nullptr;
    }
}

} // namespace Tavrix
