#pragma once

#include "game/CSoundSource.h"
#include "runtime/CImageAsset.h"
#include "runtime/CSoundAsset.h"
#include "runtime/ILogger.h"
#include "runtime/IPackage.h"
#include "runtime/IRenderer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tavrix {

// The images and sounds a game's script has asked for, by slot, with the
// texture of each image: acquired once, on first use, from the renderer's
// texture provider, and all given back by releaseTextures().
class CGameResources {
public:
    // `owner` is who the textures are acquired for (the game).
    CGameResources(const void* owner, IPackage* package, ILogger* logger)
        : m_owner(owner), m_package(package), m_logger(logger) {}
    ~CGameResources() { releaseTextures(); }
    CGameResources(const CGameResources&) = delete;
    CGameResources& operator=(const CGameResources&) = delete;

    // Slot of the image asset `name` (or `name` + ".tex"), -1 when the
    // package has none or it is not 8-bit RGBA (that is logged).
    int findImage(const char* name);
    int findSound(const char* name);

    const CImageAsset& getImage(int slot) const { return *m_images[static_cast<size_t>(slot)].asset; }
    const CSoundSource& getSound(int slot) const { return m_sounds[static_cast<size_t>(slot)].source; }
    const CString& getSoundName(int slot) const {
        return m_sounds[static_cast<size_t>(slot)].asset->getName();
    }

    // The texture id to draw the image with; acquires its texture the first
    // time, or again after releaseTextures().
    uint32_t useTexture(int slot, IRenderer* renderer);
    void releaseTextures();
    // Every slot is forgotten (the script state that held them is gone).
    void clear();

    uint32_t getAcquiredTextureCount() const;

private:
    struct ImageSlot {
        CImageAsset* asset = nullptr;
        ITexture* texture = nullptr;
        ITextureProvider* provider = nullptr;
    };
    struct SoundSlot {
        CSoundAsset* asset = nullptr;
        CSoundSource source;
    };

    IAsset* findAsset(const char* name, const char* extension, EAssetType type) const;
    bool isDrawable(const CImageAsset& image) const;
    bool isPlayable(const CSoundAsset& sound, CSoundSource& source) const;
    void warn(const std::string& text) const;

    const void* m_owner;
    IPackage* m_package;
    ILogger* m_logger;
    std::vector<ImageSlot> m_images;
    std::vector<SoundSlot> m_sounds;
    std::map<const IAsset*, int> m_slotOfAsset;
};

} // namespace Tavrix
