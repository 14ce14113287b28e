#pragma once

#include <cstdint>

namespace Tavrix {

enum EImagePixelFormat : int32_t {
    eImagePixelFormat_None = 0,
    eImagePixelFormat_RGB8 = 1,
    eImagePixelFormat_RGBA8 = 2, // 8-bit RGBA, 4 bytes per pixel
};

// A decoded image held in CPU memory.
class IImage {
public:
    virtual int getWidth() const = 0;                     // slot 0
    virtual int getHeight() const = 0;                    // slot 1
    virtual int getBytesPerPixel() const = 0;             // slot 2
    virtual EImagePixelFormat getPixelFormat() const = 0; // slot 3
    virtual const unsigned char* getPixels() const = 0;   // slot 4
    virtual uint32_t getID() const = 0;                   // slot 5: unique among live images, below 65536
    virtual ~IImage() = default;                          // slot 6
};

} // namespace Tavrix
