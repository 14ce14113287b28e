/*
 * Turns drawing calls into render lists. Each primitive appends its vertices and indices to the
 * current list under the current blend mode and a texture ID. A list with no room for the next
 * primitive is handed to the renderer and cleared first. begin sets the renderer and resets colour
 * and blend mode, end flushes the last list, and discard drops it. Untextured shapes use texture
 * ID 0.
 */
#include "game/CCanvas.h"

#include <cmath>

namespace Tavrix {

namespace {
// Two triangles over corners 0 to 3, ordered top-left, top-right, bottom-right, bottom-left.
constexpr uint16_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};
// The four edges, as index pairs around the same corners.
constexpr uint16_t kOutlineIndices[] = {0, 1, 1, 2, 2, 3, 3, 0};
constexpr uint16_t kLineIndices[] = {0, 1};
} // namespace

void CCanvas::begin(IRenderer* renderer) {
    // Anything left from an unfinished frame is dropped, not drawn.
    m_list.clear();
    m_renderer = renderer;
    m_drawing = true;
    setColor(255, 255, 255, 255);
    m_blendMode = eBlendMode_Alpha;
}

void CCanvas::end() {
    flush();
    m_drawing = false;
    m_renderer = nullptr;
}

void CCanvas::discard() {
    m_list.clear();
    m_drawing = false;
    m_renderer = nullptr;
}

void CCanvas::setColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    m_color[0] = r;
    m_color[1] = g;
    m_color[2] = b;
    m_color[3] = a;
}

void CCanvas::flush() {
    if (m_list.isEmpty())
        return;
    // Without a renderer the pending list is cleared without being drawn or counted.
    if (m_renderer) {
        m_renderer->draw(&m_list);
        ++m_listsDrawn;
    }
    m_list.clear();
}

CRenderVertex* CCanvas::append(uint32_t textureId, EPrimitive primitive, uint32_t vertexCount,
                               const uint16_t* indices, uint32_t indexCount) {
    // Only vertex room is checked here before appending.
    if (!m_list.hasRoomFor(vertexCount))
        flush();
    // The state takes the blend mode at append time, so setBlendMode affects only later
    // primitives.
    return m_list.append(CRenderState(m_blendMode, textureId), primitive, vertexCount, indices, indexCount);
}

void CCanvas::setVertex(CRenderVertex& vertex, float x, float y, float u, float v) const {
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
    vertex.r = m_color[0];
    vertex.g = m_color[1];
    vertex.b = m_color[2];
    vertex.a = m_color[3];
}

void CCanvas::drawSprite(const CSpriteSource& source, const CSpritePlacement& placement) {
    // Corners relative to the origin, scaled, then rotated about it.
    const float left = -placement.originX * placement.scaleX;
    const float top = -placement.originY * placement.scaleY;
    const float right = (source.width - placement.originX) * placement.scaleX;
    const float bottom = (source.height - placement.originY) * placement.scaleY;
    // Zero rotation skips cos and sin and uses the exact identity.
    const float cosine = placement.rotation == 0.0f ? 1.0f : std::cos(placement.rotation);
    const float sine = placement.rotation == 0.0f ? 0.0f : std::sin(placement.rotation);
    auto placeX = [&](float cx, float cy) { return placement.x + cx * cosine - cy * sine; };
    auto placeY = [&](float cx, float cy) { return placement.y + cx * sine + cy * cosine; };

    // Texture coordinates are the source rectangle divided by the image size; for example, x = 64
    // in a 256-wide image gives u0 = 0.25.
    const float u0 = source.x / source.imageWidth;
    const float v0 = source.y / source.imageHeight;
    const float u1 = (source.x + source.width) / source.imageWidth;
    const float v1 = (source.y + source.height) / source.imageHeight;

    CRenderVertex* v = append(source.textureId, ePrimitive_Triangles, 4, kQuadIndices, 6);
    setVertex(v[0], placeX(left, top), placeY(left, top), u0, v0);
    setVertex(v[1], placeX(right, top), placeY(right, top), u1, v0);
    setVertex(v[2], placeX(right, bottom), placeY(right, bottom), u1, v1);
    setVertex(v[3], placeX(left, bottom), placeY(left, bottom), u0, v1);
}

void CCanvas::fillRect(float x, float y, float width, float height) {
    // Untextured quads use texture 0 with UVs spanning the unit square.
    CRenderVertex* v = append(0, ePrimitive_Triangles, 4, kQuadIndices, 6);
    setVertex(v[0], x, y, 0.0f, 0.0f);
    setVertex(v[1], x + width, y, 1.0f, 0.0f);
    setVertex(v[2], x + width, y + height, 1.0f, 1.0f);
    setVertex(v[3], x, y + height, 0.0f, 1.0f);
}

void CCanvas::strokeRect(float x, float y, float width, float height) {
    // Uses the same four corners as fillRect, joined by eight indices into a closed outline.
    CRenderVertex* v = append(0, ePrimitive_Lines, 4, kOutlineIndices, 8);
    setVertex(v[0], x, y, 0.0f, 0.0f);
    setVertex(v[1], x + width, y, 1.0f, 0.0f);
    setVertex(v[2], x + width, y + height, 1.0f, 1.0f);
    setVertex(v[3], x, y + height, 0.0f, 1.0f);
}

void CCanvas::drawLine(float x1, float y1, float x2, float y2) {
    CRenderVertex* v = append(0, ePrimitive_Lines, 2, kLineIndices, 2);
    setVertex(v[0], x1, y1, 0.0f, 0.0f);
    setVertex(v[1], x2, y2, 1.0f, 1.0f);
}

} // namespace Tavrix
