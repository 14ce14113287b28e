#pragma once

#include "runtime/CAsset.h"
#include "runtime/CDefaultInitAllocator.h"
#include "runtime/TavrixExport.h"

#include <cstdint>
#include <vector>

namespace Tavrix {

// Lua source text.
class TAVRIX_API CCodeAsset : public CAsset {
public:
    explicit CCodeAsset(CRuntimeObject* owner) : CAsset(owner) {}

    // Copies `size` bytes.
    void setCodeBuffer(const char* data, unsigned int size);
    const char* getCode() const { return m_code.data(); }
    uint32_t getCodeSize() const { return static_cast<uint32_t>(m_code.size()); }

    // Lua syntax check with LuaJIT's parser, nothing run; precompiled bytecode
    // is refused. A fault gives one error line, naming the asset and the line,
    // through the owner's logger (getLogger()).
    bool validate() override;

    bool load(IFileObject* file) override;
    bool save(IFileObject* file) override;
    EAssetType getType() const override { return eAssetType_Code; }

private:
    CPayloadVector<char> m_code;
};

} // namespace Tavrix
