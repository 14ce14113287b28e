/*
 * Wraps one GL texture object: construction uploads the image at level 0, and destruction deletes
 * it.
 */
#include "render/CTextureGL.h"

CTextureGL::CTextureGL(const Tavrix::IImage& image)
    : m_id(image.getID()), m_width(image.getWidth()), m_height(image.getHeight()) {
    glGenTextures(1, &m_name);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.getPixels());
    // The default minifying filter uses mipmaps, which this single-level texture lacks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

CTextureGL::~CTextureGL() {
    glDeleteTextures(1, &m_name);
}
