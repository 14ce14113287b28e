#pragma once

#include "game/CRenderList.h"
#include "runtime/CRenderState.h"
#include "runtime/IRenderer.h"

#include <cstdint>

namespace Tavrix {

// Where a source rectangle of an image goes: position, rotation (radians,
// clockwise on screen), scale and origin (in source pixels).
struct CSpritePlacement {
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float originX = 0.0f, originY = 0.0f;
};

// A part of an image, in image pixels, and the image it belongs to.
struct CSpriteSource {
    uint32_t textureId = 0;
    float imageWidth = 1.0f, imageHeight = 1.0f;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Turns one frame's drawing calls into render lists: keeps the current
// colour and blend mode, fills a reused list and hands it to the renderer
// when it is full and when the frame ends.
class CCanvas {
public:
    // Starts a frame: colour white, alpha blending.
    void begin(IRenderer* renderer);
    // Hands the last list to the renderer and ends the frame.
    void end();
    // Ends the frame without drawing what is still pending.
    void discard();
    bool isDrawing() const { return m_drawing; }

    void setColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void setBlendMode(EBlendMode mode) { m_blendMode = mode; }

    void drawSprite(const CSpriteSource& source, const CSpritePlacement& placement);
    void fillRect(float x, float y, float width, float height);
    void strokeRect(float x, float y, float width, float height);
    void drawLine(float x1, float y1, float x2, float y2);

    // Lists handed to the renderer since the canvas was made.
    uint64_t getListsDrawn() const { return m_listsDrawn; }

private:
    CRenderVertex* append(uint32_t textureId, EPrimitive primitive, uint32_t vertexCount,
                          const uint16_t* indices, uint32_t indexCount);
    void flush();
    void setVertex(CRenderVertex& vertex, float x, float y, float u, float v) const;

    CRenderList m_list;
    IRenderer* m_renderer = nullptr;
    bool m_drawing = false;
    uint8_t m_color[4] = {255, 255, 255, 255};
    EBlendMode m_blendMode = eBlendMode_Alpha;
    uint64_t m_listsDrawn = 0;
};

} // namespace Tavrix
