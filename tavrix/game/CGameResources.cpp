/*
 * Resolves names to a package's image and sound assets for a game and hands out small integer
 * slots for them. An asset is checked when first requested, and its slot is remembered, so
 * repeated lookups return the same number. Rejected assets are not remembered and are checked
 * again on each request. Textures are acquired on first use with a renderer and released all at
 * once by releaseTextures, or by clear, which also forgets every slot.
 */
#include "game/CGameResources.h"

namespace Tavrix {

namespace {
// Largest width and height accepted for drawing.
constexpr int kMaxImageSide = 16384;
} // namespace

IAsset* CGameResources::findAsset(const char* name, const char* extension, EAssetType type) const {
    if (!m_package || !name)
        return nullptr;
    // The bare name is tried first, and the name plus extension is the fallback when that is
    // missing or of another type. For example, "hero" finds "hero" if it is an image, otherwise
    // "hero.tex".
    IAsset* asset = m_package->findAsset(CString(name));
    if (!asset || asset->getType() != type)
        asset = m_package->findAsset(CString(name) + extension);
    // The fallback's type is checked too, so a wrong-type match gives null.
    return asset && asset->getType() == type ? asset : nullptr;
}

int CGameResources::findImage(const char* name) {
    IAsset* asset = findAsset(name, ".tex", eAssetType_Image);
    if (!asset)
        return -1;
    // Images and sounds share this map, but the stored value indexes m_images or m_sounds
    // depending on which function stored it.
    auto known = m_slotOfAsset.find(asset);
    if (known != m_slotOfAsset.end())
        return known->second;
    CImageAsset* image = static_cast<CImageAsset*>(asset);
    if (!isDrawable(*image))
        return -1;
    // Texture and provider start null; useTexture fills them.
    m_images.push_back({image, nullptr, nullptr});
    const int slot = static_cast<int>(m_images.size() - 1);
    m_slotOfAsset[asset] = slot;
    return slot;
}

int CGameResources::findSound(const char* name) {
    IAsset* asset = findAsset(name, ".snd", eAssetType_Sound);
    if (!asset)
        return -1;
    auto known = m_slotOfAsset.find(asset);
    if (known != m_slotOfAsset.end())
        return known->second;
    CSoundAsset* sound = static_cast<CSoundAsset*>(asset);
    // isPlayable fills the source, which is stored with the slot.
    SoundSlot slot{sound, {}};
    if (!isPlayable(*sound, slot.source))
        return -1;
    m_sounds.push_back(slot);
    const int index = static_cast<int>(m_sounds.size() - 1);
    m_slotOfAsset[asset] = index;
    return index;
}

// The texture provider uploads width * height * 4 bytes as RGBA, whatever
// the image says: anything else would be read past its pixels.
bool CGameResources::isDrawable(const CImageAsset& image) const {
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (image.getPixelFormat() != eImagePixelFormat_RGBA8 || image.getBytesPerPixel() != 4 || width <= 0 ||
        height <= 0 || width > kMaxImageSide || height > kMaxImageSide || !image.getPixels()) {
        warn("image " + image.getName().str() + " is not an 8-bit RGBA image; it cannot be drawn");
        return false;
    }
    return true;
}

bool CGameResources::isPlayable(const CSoundAsset& sound, CSoundSource& source) const {
    const CSampleInfo& info = sound.getSampleInfo();
    const bool formatOk = (info.channels == 1 || info.channels == 2) &&
                          (info.bitsPerSample == 8 || info.bitsPerSample == 16) && info.sampleRate > 0;
    if (!formatOk) {
        warn("sound " + sound.getName().str() + " has a sample format the mixer cannot play");
        return false;
    }
    // For example, stereo 16-bit gives 2 × 16 / 8 = 4 bytes per frame, so 4002 data bytes hold
    // 1000 whole frames and the last 2 bytes are ignored. The format check above keeps this at 1
    // or more.
    const uint32_t frameBytes = static_cast<uint32_t>(info.channels * info.bitsPerSample / 8);
    const uint32_t wholeFrames = sound.getWaveDataSize() / frameBytes;
    source.data = sound.getWaveData();
    // Never read past the samples, whatever the description claims.
    source.frames = info.frameCount < wholeFrames ? info.frameCount : wholeFrames;
    source.channels = info.channels;
    source.bitsPerSample = info.bitsPerSample;
    source.sampleRate = info.sampleRate;
    return true;
}

uint32_t CGameResources::useTexture(int slot, IRenderer* renderer) {
    // The slot is not range-checked; it must be one that findImage returned.
    ImageSlot& image = m_images[static_cast<size_t>(slot)];
    // Acquisition is tried on every call while no texture is held, so a failed acquire is retried
    // next time.
    if (!image.texture && renderer) {
        ITextureProvider* provider = renderer->getTextureProvider();
        if (provider) {
            image.texture = provider->acquireTexture(m_owner, image.asset);
            // The provider is kept only together with a texture, so the release goes to the
            // provider that acquired it.
            image.provider = image.texture ? provider : nullptr;
        }
    }
    // The asset's ID is returned whether or not a texture was obtained.
    return image.asset->getID();
}

void CGameResources::releaseTextures() {
    for (ImageSlot& image : m_images) {
        if (image.texture && image.provider)
            image.provider->releaseTexture(m_owner, image.texture);
        // The slots themselves remain, so a later useTexture acquires a new texture.
        image.texture = nullptr;
        image.provider = nullptr;
    }
}

void CGameResources::clear() {
    releaseTextures();
    m_images.clear();
    m_sounds.clear();
    m_slotOfAsset.clear();
}

uint32_t CGameResources::getAcquiredTextureCount() const {
    uint32_t count = 0;
    for (const ImageSlot& image : m_images)
        count += image.texture ? 1 : 0;
    return count;
}

void CGameResources::warn(const std::string& text) const {
    if (m_logger)
        m_logger->log(text.c_str(), eLogLevel_Warning);
}

} // namespace Tavrix
