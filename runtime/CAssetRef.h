#pragma once

#include "runtime/CGUID.h"
#include "runtime/TavrixExport.h"

namespace Tavrix {

class IAsset;
class IRuntime;

// A reference to an asset by its unique id, resolved through the runtime.
class TAVRIX_API CAssetRef {
public:
    CAssetRef() = default;
    explicit CAssetRef(const CGUID& id) : m_id(id) {}

    const CGUID& getID() const { return m_id; }
    // The asset among the runtime's live packages, or null.
    IAsset* get(IRuntime* runtime) const;

private:
    CGUID m_id;
};

} // namespace Tavrix
