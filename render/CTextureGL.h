#pragma once

#include "runtime/IImage.h"
#include "runtime/ITexture.h"

#include <GL/glew.h>

#include <cstdint>

// One image uploaded as a GL texture, shared by every acquisition of that
// image through a reference count the renderer's texture cache keeps.
class CTextureGL : public Tavrix::ITexture {
public:
    // Uploads the image's pixels as 8-bit RGBA; the new texture stays bound.
    explicit CTextureGL(const Tavrix::IImage& image);
    ~CTextureGL() override;

    CTextureGL(const CTextureGL&) = delete;
    CTextureGL& operator=(const CTextureGL&) = delete;

    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    uint16_t getID() const override { return static_cast<uint16_t>(m_id); }

    uint32_t getImageID() const { return m_id; }
    GLuint getName() const { return m_name; }

    int getReferenceCount() const { return m_referenceCount; }
    void addReference() { ++m_referenceCount; }
    // Returns the count left.
    int removeReference() { return --m_referenceCount; }

private:
    uint32_t m_id;
    GLuint m_name = 0;
    int32_t m_width;
    int32_t m_height;
    int32_t m_referenceCount = 0;
};
