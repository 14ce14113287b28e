/*
 * Test doubles the GL renderer tests hand to CRendererGL. CFakeImage keeps one RGBA8 buffer of a
 * single colour. CForeignTexture only reports an id and a 1x1 size. CFakeRenderList is both the
 * render list and its own render buffer: each addQuad or addLine call appends vertices and 16-bit
 * indices and records one batch over the indices it just added. A test builds the list, optionally
 * merges or appends raw batches, and then passes it to the renderer's draw.
 */
#pragma once

#include "runtime/CRenderBatch.h"
#include "runtime/IImage.h"
#include "runtime/IRenderBuffer.h"
#include "runtime/IRenderList.h"
#include "runtime/ITexture.h"

#include <cstdint>
#include <vector>

// An image of one colour.
class CFakeImage : public Tavrix::IImage {
public:
    // The buffer holds width * height * 4 bytes, computed in size_t, and is then filled with the
    // given colour.
    CFakeImage(uint32_t id, int width, int height, uint32_t colour)
        : m_id(id), m_width(width), m_height(height), m_pixels(size_t(width) * height * 4) {
        fill(colour);
    }
    void fill(uint32_t colour) {
        // Byte i takes byte (i % 4) of the colour, lowest first. So rgba(255, 0, 0) gives 255, 0,
        // 0, 255 for every pixel, which matches the RGBA8 format the image reports.
        for (size_t i = 0; i < m_pixels.size(); ++i)
            m_pixels[i] = static_cast<unsigned char>(colour >> (8 * (i % 4)));
    }
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    int getBytesPerPixel() const override { return 4; }
    Tavrix::EImagePixelFormat getPixelFormat() const override { return Tavrix::eImagePixelFormat_RGBA8; }
    const unsigned char* getPixels() const override { return m_pixels.data(); }
    uint32_t getID() const override { return m_id; }

private:
    uint32_t m_id;
    int m_width;
    int m_height;
    std::vector<unsigned char> m_pixels;
};

// A texture that no renderer made.
class CForeignTexture : public Tavrix::ITexture {
public:
    // Sharing an id with a cached texture lets a test hand the renderer a texture it never created
    // under an id it does hold.
    explicit CForeignTexture(uint16_t id) : m_id(id) {}
    int getWidth() const override { return 1; }
    int getHeight() const override { return 1; }
    uint16_t getID() const override { return m_id; }

private:
    uint16_t m_id;
};

// A render list built quad by quad and line by line.
class CFakeRenderList : public Tavrix::IRenderList, public Tavrix::IRenderBuffer {
public:
    // Adds a rectangle of two triangles with texture coordinates 0..1.
    void addQuad(float x0, float y0, float x1, float y1, uint32_t colour, Tavrix::CRenderState state,
                 uint32_t primitive = Tavrix::ePrimitive_Triangles) {
        // first is the index offset where this quad's indices start, and base is the vertex offset
        // those indices refer to. Base is kept as 16 bits because the index buffer is uint16_t.
        const uint32_t first = static_cast<uint32_t>(m_indices.size());
        const uint16_t base = static_cast<uint16_t>(m_vertices.size());
        addVertex(x0, y0, 0, 0, colour);
        addVertex(x1, y0, 1, 0, colour);
        addVertex(x1, y1, 1, 1, colour);
        addVertex(x0, y1, 0, 1, colour);
        // The two triangles (0,1,2) and (0,2,3) share the diagonal from corner 0 to corner 2. For
        // example, a second quad with base 4 pushes 4,5,6,4,6,7.
        for (uint16_t corner : {0, 1, 2, 0, 2, 3})
            m_indices.push_back(static_cast<uint16_t>(base + corner));
        // The batch covers the six indices starting at first. The primitive parameter lets a test
        // submit an unrecognised kind over ordinary quad geometry.
        m_batches.emplace_back(state, primitive, first, 6);
    }
    void addLine(float x0, float y0, float x1, float y1, uint32_t colour, Tavrix::CRenderState state) {
        const uint32_t first = static_cast<uint32_t>(m_indices.size());
        const uint16_t base = static_cast<uint16_t>(m_vertices.size());
        addVertex(x0, y0, 0, 0, colour);
        addVertex(x1, y1, 1, 1, colour);
        m_indices.push_back(base);
        m_indices.push_back(static_cast<uint16_t>(base + 1));
        m_batches.emplace_back(state, Tavrix::ePrimitive_Lines, first, 2);
    }
    // Folds every batch into one over all indices, with the first one's state.
    void mergeBatches() {
        const Tavrix::CRenderState state =
            m_batches.empty() ? Tavrix::CRenderState() : m_batches[0].getRenderState();
        // The merged batch is always triangles over indices 0..count, so any lines added earlier
        // would be drawn as triangles.
        m_batches.assign(1, Tavrix::CRenderBatch(state, Tavrix::ePrimitive_Triangles, 0,
                                                 static_cast<uint32_t>(m_indices.size())));
    }
    // The batch is appended unchecked, so a test can describe an index range that runs past the
    // buffer.
    void addRawBatch(const Tavrix::CRenderBatch& batch) { m_batches.push_back(batch); }
    void clear() {
        m_vertices.clear();
        m_indices.clear();
        m_batches.clear();
    }

    const Tavrix::CRenderBatch* getBatches() const override { return m_batches.data(); }
    uint32_t getNumBatches() const override { return static_cast<uint32_t>(m_batches.size()); }
    // Returning this makes the list and its buffer one object, so batches and indices come from
    // the same storage.
    Tavrix::IRenderBuffer* getRenderBuffer() override { return this; }
    const Tavrix::CRenderVertex* getVertices() const override { return m_vertices.data(); }
    uint16_t getVertexCount() const override { return static_cast<uint16_t>(m_vertices.size()); }
    const uint16_t* getIndices() const override { return m_indices.data(); }
    uint32_t getIndexCount() const override { return static_cast<uint32_t>(m_indices.size()); }

private:
    void addVertex(float x, float y, float u, float v, uint32_t colour) {
        // The colour is unpacked low byte first into r, g, b, a, in the same order that rgba()
        // packs it.
        m_vertices.push_back({x, y, u, v, static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                              static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 24)});
    }

    std::vector<Tavrix::CRenderVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<Tavrix::CRenderBatch> m_batches;
};
