/*
 * Fake renderer and texture provider for tests. draw copies each list's vertices, indices and
 * batches into a DrawnList, so what a test inspects does not depend on the game's buffers after
 * the call returns. acquireTexture keeps one FakeTexture per image id for the renderer's lifetime
 * and counts both total acquisitions and outstanding ones, and releaseTexture lowers the
 * outstanding count. Tests use these counts to check that textures are acquired once and all
 * released at stop or destroy.
 */
#pragma once

#include "runtime/IRenderer.h"

#include <map>
#include <memory>
#include <vector>

namespace GameTest {

// One render list as the renderer saw it, copied out.
struct DrawnList {
    std::vector<Tavrix::CRenderVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<Tavrix::CRenderBatch> batches;
};

class FakeTexture : public Tavrix::ITexture {
public:
    FakeTexture(int width, int height, uint32_t id) : m_width(width), m_height(height), m_id(id) {}
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    // The id is cut to 16 bits, and releaseTexture finds its counter by this value. It matches the
    // key used by acquireTexture only while image ids fit in 16 bits.
    uint16_t getID() const override { return static_cast<uint16_t>(m_id); }

private:
    int m_width, m_height;
    uint32_t m_id;
};

// Records every list drawn and counts texture acquisitions per image id.
class RecordingRenderer : public Tavrix::IRenderer, public Tavrix::ITextureProvider {
public:
    void draw(Tavrix::IRenderList* list) override {
        Tavrix::IRenderBuffer* buffer = list->getRenderBuffer();
        DrawnList copy;
        copy.vertices.assign(buffer->getVertices(), buffer->getVertices() + buffer->getVertexCount());
        copy.indices.assign(buffer->getIndices(), buffer->getIndices() + buffer->getIndexCount());
        copy.batches.assign(list->getBatches(), list->getBatches() + list->getNumBatches());
        lists.push_back(std::move(copy));
    }
    Tavrix::ITextureProvider* getTextureProvider() override { return this; }

    // Every call counts as an acquisition, even for an image already seen. The texture object is
    // made on the first call for an id and returned again on later calls.
    Tavrix::ITexture* acquireTexture(const void*, Tavrix::IImage* image) override {
        ++acquisitions[image->getID()];
        auto& texture = textures[image->getID()];
        if (!texture)
            texture = std::make_unique<FakeTexture>(image->getWidth(), image->getHeight(), image->getID());
        ++outstanding[image->getID()];
        return texture.get();
    }
    // A null texture is ignored. Counts are not clamped, so more releases than acquisitions make
    // the total negative.
    void releaseTexture(const void*, Tavrix::ITexture* texture) override {
        if (texture)
            --outstanding[texture->getID()];
    }

    // Sums the outstanding counts over all image ids; zero means each acquisition was matched by a
    // release.
    int outstandingTextures() const {
        int total = 0;
        for (const auto& entry : outstanding)
            total += entry.second;
        return total;
    }

    std::vector<DrawnList> lists;
    std::map<uint32_t, int> acquisitions;
    std::map<uint32_t, int> outstanding;
    // Owning the textures here keeps every returned pointer valid until the renderer itself is
    // destroyed.
    std::map<uint32_t, std::unique_ptr<FakeTexture>> textures;
};

} // namespace GameTest
