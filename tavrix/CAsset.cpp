#include "runtime/CAsset.h"

#include <cstdlib>

namespace Tavrix {

void CAsset::release() {
    CRuntimeObject* owner = getOwner();
    // Assets derive from several bases: the allocation starts at the most
    // derived object, not necessarily at this one.
    void* memory = dynamic_cast<void*>(this);
    this->~CAsset();
    if (owner)
        owner->zfree(memory);
    else
        std::free(memory);
}

} // namespace Tavrix
