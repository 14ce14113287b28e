#pragma once

#include "render/CTextureGL.h"
#include "runtime/CMatrix4.h"
#include "runtime/CRenderState.h"
#include "runtime/IRenderer.h"
#include "runtime/ITextureProvider.h"

#include <GL/glew.h>

#include <cstdint>
#include <map>

// The game's drawing backend: uploads each render list once and draws its
// batches, changing blend mode and texture only where the runtime says the
// state changed. Also the texture provider, holding one reference-counted
// texture per image id. Needs a current GL context with GLEW initialised for
// its whole life; one renderer per process.
class CRendererGL : public Tavrix::IRenderer, public Tavrix::ITextureProvider {
public:
    CRendererGL();
    ~CRendererGL() override;

    CRendererGL(const CRendererGL&) = delete;
    CRendererGL& operator=(const CRendererGL&) = delete;

    void draw(Tavrix::IRenderList* list) override;
    Tavrix::ITextureProvider* getTextureProvider() override { return this; }

    Tavrix::ITexture* acquireTexture(const void* owner, Tavrix::IImage* image) override;
    void releaseTexture(const void* owner, Tavrix::ITexture* texture) override;

    // Window size in pixels: game (0, 0) lands at the top-left under the
    // 20-pixel menu bar, one unit per pixel.
    void resize(int width, int height);
    void clear();

    // The cached texture under an image id, or null.
    CTextureGL* findTexture(uint32_t id) const;

private:
    using TextureCache = std::map<uint32_t, CTextureGL*>;

    void setFixedState();
    void buildProgram();
    void buildVertexArray();
    void buildWhiteTexture();
    void applyBlendMode(int32_t blendMode);
    void bindTexture(uint32_t id);
    void drawBatch(const Tavrix::CRenderBatch& batch, uint32_t indexCount);
    TextureCache::iterator findEntryHolding(const Tavrix::ITexture* texture);
    void deleteLingeringTextures();

    TextureCache m_textures;
    GLuint m_program = 0;
    GLuint m_vertexShader = 0;
    GLuint m_fragmentShader = 0;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_whiteTexture = 0;
    Tavrix::CMatrix4 m_projection;
};
