#pragma once

#include "runtime/CAsset.h"
#include "runtime/CDefaultInitAllocator.h"
#include "runtime/CSampleInfo.h"
#include "runtime/TavrixExport.h"

#include <cstdint>
#include <vector>

namespace Tavrix {

// Signed PCM samples with their description.
class TAVRIX_API CSoundAsset : public CAsset {
public:
    explicit CSoundAsset(CRuntimeObject* owner) : CAsset(owner) {}

    void setSampleInfo(const CSampleInfo& info) { m_info = info; }
    const CSampleInfo& getSampleInfo() const { return m_info; }
    // Copies `size` bytes.
    void setWaveData(const unsigned char* data, unsigned int size);
    const unsigned char* getWaveData() const { return m_data.data(); }
    uint32_t getWaveDataSize() const { return static_cast<uint32_t>(m_data.size()); }

    // True when the description is one the mixer plays (1-2 channels, 8/16
    // bits, a positive rate) and the data holds frameCount whole frames.
    bool validate() override;
    bool load(IFileObject* file) override;
    bool save(IFileObject* file) override;
    EAssetType getType() const override { return eAssetType_Sound; }

private:
    CSampleInfo m_info;
    CPayloadVector<unsigned char> m_data;
};

} // namespace Tavrix
