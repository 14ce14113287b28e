#pragma once

#include <cstdint>

namespace Tavrix {

// A GPU texture made from an image by the host's texture provider.
class ITexture {
public:
    virtual int getWidth() const = 0;   // slot 0
    virtual int getHeight() const = 0;  // slot 1
    virtual uint16_t getID() const = 0; // slot 2: low 16 bits of the image id
    virtual ~ITexture() = default;      // slot 3
};

} // namespace Tavrix
