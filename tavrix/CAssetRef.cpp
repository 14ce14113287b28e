/*
 * Resolves the stored id through IRuntime::findAsset, and a null runtime yields null.
 */
#include "runtime/CAssetRef.h"

#include "runtime/IRuntime.h"

namespace Tavrix {

IAsset* CAssetRef::get(IRuntime* runtime) const {
    return runtime ? runtime->findAsset(m_id) : nullptr;
}

} // namespace Tavrix
