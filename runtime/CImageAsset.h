#pragma once

#include "runtime/CAsset.h"
#include "runtime/CDefaultInitAllocator.h"
#include "runtime/IImage.h"
#include "runtime/TavrixExport.h"

#include <cstdint>
#include <vector>

namespace Tavrix {

// A decoded image. Its id is unique among the images alive in the process and
// below 65536; it is taken when the asset is constructed and given back when
// it is destroyed.
class TAVRIX_API CImageAsset : public CAsset, public IImage {
public:
    explicit CImageAsset(CRuntimeObject* owner);
    ~CImageAsset() override;

    // Copies width * height * bytesPerPixel bytes. Refuses (false) negative or
    // oversized dimensions and a null pixel pointer with a non-empty size.
    bool setImagePixels(EImagePixelFormat format, unsigned char bytesPerPixel, int width, int height,
                        const unsigned char* pixels);

    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    int getBytesPerPixel() const override { return m_bytesPerPixel; }
    EImagePixelFormat getPixelFormat() const override { return m_format; }
    const unsigned char* getPixels() const override { return m_pixels.data(); }
    uint32_t getID() const override { return m_imageId; }

    bool validate() override;
    bool load(IFileObject* file) override;
    bool save(IFileObject* file) override;
    EAssetType getType() const override { return eAssetType_Image; }

private:
    EImagePixelFormat m_format = eImagePixelFormat_None;
    int m_bytesPerPixel = 0;
    int m_width = 0;
    int m_height = 0;
    CPayloadVector<unsigned char> m_pixels;
    uint32_t m_imageId = 0;
};

} // namespace Tavrix
