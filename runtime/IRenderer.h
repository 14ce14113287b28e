#pragma once

#include "runtime/IRenderList.h"
#include "runtime/ITextureProvider.h"

namespace Tavrix {

// Host side: draws the render lists a game builds.
class IRenderer {
public:
    virtual void draw(IRenderList* list) = 0;           // slot 0
    virtual ITextureProvider* getTextureProvider() = 0; // slot 1
    virtual ~IRenderer() = default;                     // slot 2
};

} // namespace Tavrix
