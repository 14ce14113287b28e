#pragma once

#include "runtime/IImage.h"
#include "runtime/ITexture.h"

namespace Tavrix {

// Host side: turns images into shared, reference-counted textures.
// `owner` names the runtime object asking (the game); hosts may ignore it.
class ITextureProvider {
public:
    virtual ITexture* acquireTexture(const void* owner, IImage* image) = 0; // slot 0
    virtual void releaseTexture(const void* owner, ITexture* texture) = 0;  // slot 1
    virtual ~ITextureProvider() = default;                                  // slot 2
};

} // namespace Tavrix
