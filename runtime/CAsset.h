#pragma once

#include "runtime/CRuntimeObject.h"
#include "runtime/IAsset.h"
#include "runtime/TavrixExport.h"

namespace Tavrix {

// What every runtime asset shares: owner, name, id and loaded flag.
// Assets are made in memory from their owner's zalloc; release() destroys
// the asset and hands the memory back to the owner.
class TAVRIX_API CAsset : public IAsset, public CRuntimeObject {
public:
    explicit CAsset(CRuntimeObject* owner) : CRuntimeObject(owner) {}
    ~CAsset() override = default;

    void release() override;
    const CGUID& getUniqueID() const override { return m_id; }
    bool isLoaded() const override { return m_loaded; }
    bool isNamedAsset() const override { return !m_name.empty(); }
    const CString& getName() const override { return m_name; }
    void setUniqueID(const CGUID& id) override { m_id = id; }
    void setLoaded(bool loaded) override { m_loaded = loaded; }
    void setName(const CString& name) override { m_name = name; }

private:
    CString m_name;
    CGUID m_id;
    bool m_loaded = false;
};

} // namespace Tavrix
