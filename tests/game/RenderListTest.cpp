/*
 * Runs small render scripts through the harness and checks the exact lists they produce: vertex
 * positions, texture coordinates and colours, index order, and how draws merge into batches.
 * Further tests cover rotation about the origin, splitting many sprites into several lists below
 * the 16-bit vertex limit, and resetting colour and blend at each frame. Others check that each
 * image texture is acquired once and that all are released at stop or destroy, even after a script
 * error. The last one checks that images in the wrong format or not found are refused with nil.
 */
#include "GameHarness.h"

#include <gtest/gtest.h>

using namespace Tavrix;
using namespace GameTest;

namespace {

void expectVertex(const CRenderVertex& v, float x, float y, float u, float vv, uint8_t r, uint8_t g,
                  uint8_t b, uint8_t a) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, vv);
    EXPECT_EQ(v.r, r);
    EXPECT_EQ(v.g, g);
    EXPECT_EQ(v.b, b);
    EXPECT_EQ(v.a, a);
}

// Texture id 0 is what untextured shapes such as rect and line carry in their render state.
void expectBatch(const CRenderBatch& batch, int32_t blend, uint32_t texture, uint32_t primitive,
                 uint32_t first, uint32_t count) {
    EXPECT_EQ(batch.getRenderState(), CRenderState(blend, texture));
    EXPECT_EQ(batch.getPrimitive(), primitive);
    EXPECT_EQ(batch.getFirstIndex(), first);
    EXPECT_EQ(batch.getNumIndices(), count);
}

} // namespace

TEST(GameRenderTest, KnownScriptGivesKnownList) {
    GameHarness harness(R"(
        local ship = tavrix.image("ship.tex")
        local tiles = tavrix.image("tiles")
        function render()
            tavrix.draw(ship, 10, 20)
            tavrix.draw(ship, 100, 50, 0, 2, 2, 4, 4)
            tavrix.setcolor(255, 0, 0, 128)
            tavrix.drawpart(tiles, 8, 0, 8, 8, 0, 0)
            tavrix.setblend("additive")
            tavrix.rect("fill", 1, 2, 3, 4)
            tavrix.line(0, 0, 5, 5)
            tavrix.rect("line", 0, 0, 2, 2)
        end)");
    // The script asks for "ship.tex" and "tiles", and both find their images here, so a name
    // without the extension is looked up with ".tex" added.
    CImageAsset* ship = harness.package.addImage("ship.tex", 8, 8);
    CImageAsset* tiles = harness.package.addImage("tiles.tex", 32, 16);
    harness.start();
    harness.render();

    ASSERT_TRUE(harness.game->isRunning()) << harness.game->getLastError();
    ASSERT_EQ(harness.renderer.lists.size(), 1u);
    const DrawnList& list = harness.renderer.lists[0];
    // Four quads (two ship draws, the tile part and the filled rect) take 4 vertices and 6 indices
    // each. The line takes 2 vertices and 2 indices, and the outline takes 4 corners and 8
    // indices, two for each side.
    ASSERT_EQ(list.vertices.size(), 4u * 4 + 2 + 4);
    ASSERT_EQ(list.indices.size(), 6u * 4 + 2 + 8);

    // The plain sprite, then the scaled one with its origin at (4, 4).
    expectVertex(list.vertices[0], 10, 20, 0, 0, 255, 255, 255, 255);
    // The 8 x 8 ship at (10, 20) spans 10 to 18 across and 20 to 28 down, with u and v running 0
    // to 1.
    expectVertex(list.vertices[1], 18, 20, 1, 0, 255, 255, 255, 255);
    expectVertex(list.vertices[2], 18, 28, 1, 1, 255, 255, 255, 255);
    expectVertex(list.vertices[3], 10, 28, 0, 1, 255, 255, 255, 255);
    // Scale 2 about origin (4, 4) at (100, 50): the top-left corner lands at 100 - 4*2 = 92, 50 -
    // 4*2 = 42, and the bottom-right at 100 + 4*2 = 108, 58.
    expectVertex(list.vertices[4], 92, 42, 0, 0, 255, 255, 255, 255);
    expectVertex(list.vertices[6], 108, 58, 1, 1, 255, 255, 255, 255);
    // The source rectangle (8, 0, 8, 8) of the 32 x 16 image, in red.
    expectVertex(list.vertices[8], 0, 0, 0.25f, 0, 255, 0, 0, 128);
    expectVertex(list.vertices[10], 8, 8, 0.5f, 0.5f, 255, 0, 0, 128);
    // The filled rectangle and the line.
    expectVertex(list.vertices[12], 1, 2, 0, 0, 255, 0, 0, 128);
    expectVertex(list.vertices[14], 4, 6, 1, 1, 255, 0, 0, 128);
    expectVertex(list.vertices[16], 0, 0, 0, 0, 255, 0, 0, 128);
    expectVertex(list.vertices[17], 5, 5, 1, 1, 255, 0, 0, 128);

    const std::vector<uint16_t> firstQuads = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(std::vector<uint16_t>(list.indices.begin(), list.indices.begin() + 12), firstQuads);
    // Line indices 16 and 17, then the outline as a closed loop over vertices 18 to 21, ending 21
    // to 18.
    const std::vector<uint16_t> tail = {16, 17, 18, 19, 19, 20, 20, 21, 21, 18};
    EXPECT_EQ(std::vector<uint16_t>(list.indices.end() - 10, list.indices.end()), tail);

    // Same state and primitive merge; the line and the outline share one.
    ASSERT_EQ(list.batches.size(), 4u);
    expectBatch(list.batches[0], eBlendMode_Alpha, ship->getID(), ePrimitive_Triangles, 0, 12);
    expectBatch(list.batches[1], eBlendMode_Alpha, tiles->getID(), ePrimitive_Triangles, 12, 6);
    expectBatch(list.batches[2], eBlendMode_Additive, 0, ePrimitive_Triangles, 18, 6);
    expectBatch(list.batches[3], eBlendMode_Additive, 0, ePrimitive_Lines, 24, 10);
}

TEST(GameRenderTest, RotationTurnsAboutTheOrigin) {
    GameHarness harness(R"(
        local ship = tavrix.image("ship")
        function render() tavrix.draw(ship, 50, 50, math.pi / 2, 1, 1, 4, 4) end)");
    harness.package.addImage("ship.tex", 8, 8);
    harness.start();
    harness.render();
    ASSERT_EQ(harness.renderer.lists.size(), 1u);
    // A quarter turn clockwise on screen (y down): the top-left corner goes top-right.
    const CRenderVertex& topLeft = harness.renderer.lists[0].vertices[0];
    EXPECT_NEAR(topLeft.x, 54, 1e-4);
    EXPECT_NEAR(topLeft.y, 46, 1e-4);
}

TEST(GameRenderTest, ManySpritesSplitIntoListsBelowTheVertexLimit) {
    GameHarness harness(R"(
        local dot = tavrix.image("dot")
        function render() for i = 1, 20000 do tavrix.draw(dot, i % 400, 0) end end)");
    harness.package.addImage("dot.tex", 1, 1);
    harness.start();
    harness.render();

    // 20000 quads need 80000 vertices, more than 65535, so they are split into exactly two lists.
    ASSERT_EQ(harness.renderer.lists.size(), 2u);
    size_t quads = 0;
    for (const DrawnList& list : harness.renderer.lists) {
        EXPECT_LE(list.vertices.size(), 65535u);
        // Each list holds whole quads, its single batch covers all its indices from 0, and its
        // indices stay below its own vertex count.
        EXPECT_EQ(list.vertices.size() % 4, 0u);
        ASSERT_EQ(list.batches.size(), 1u);
        EXPECT_EQ(list.batches[0].getFirstIndex(), 0u);
        EXPECT_EQ(list.batches[0].getNumIndices(), list.indices.size());
        for (uint16_t index : list.indices)
            ASSERT_LT(index, list.vertices.size());
        quads += list.vertices.size() / 4;
    }
    EXPECT_EQ(quads, 20000u);
}

// The colour and blend set after the rect in frame one must not carry into frame two.
TEST(GameRenderTest, EachFrameStartsWhiteWithAlphaBlending) {
    GameHarness harness(R"(
        function render()
            tavrix.rect("fill", 0, 0, 1, 1)
            tavrix.setcolor(1, 2, 3)
            tavrix.setblend("additive")
        end)");
    harness.start();
    harness.render();
    harness.render();
    ASSERT_EQ(harness.renderer.lists.size(), 2u);
    EXPECT_EQ(harness.renderer.lists[1].vertices[0].r, 255);
    EXPECT_EQ(harness.renderer.lists[1].batches[0].getRenderState().blendMode, eBlendMode_Alpha);
}

TEST(GameTextureTest, AcquiredOnceAndAllReleasedAtStop) {
    // "a" and "a.tex" name the same image, so three draws over three frames still acquire each
    // texture once.
    GameHarness harness(R"(
        local a, b = tavrix.image("a"), tavrix.image("b")
        local again = tavrix.image("a.tex")
        function render() tavrix.draw(a, 0, 0); tavrix.draw(b, 0, 0); tavrix.draw(again, 1, 1) end)");
    CImageAsset* a = harness.package.addImage("a.tex", 2, 2);
    CImageAsset* b = harness.package.addImage("b.tex", 2, 2);
    harness.start();
    for (int frame = 0; frame < 3; ++frame)
        harness.render();

    EXPECT_EQ(harness.renderer.acquisitions[a->getID()], 1);
    EXPECT_EQ(harness.renderer.acquisitions[b->getID()], 1);
    EXPECT_EQ(harness.renderer.outstandingTextures(), 2);
    // Stopping directly rather than through destroy(); the harness destructor still calls stop and
    // destroyGame later.
    harness.game->stop(&harness.renderer);
    EXPECT_EQ(harness.renderer.outstandingTextures(), 0);
}

TEST(GameTextureTest, ReleasedWhenTheScriptFailsAndTheGameIsDestroyed) {
    GameHarness harness(R"(
        local a = tavrix.image("a")
        function render() tavrix.draw(a, 0, 0); error("boom") end)");
    harness.package.addImage("a.tex", 2, 2);
    harness.start();
    harness.render();
    EXPECT_FALSE(harness.game->isRunning());
    EXPECT_TRUE(harness.renderer.lists.empty()); // the broken frame is not shown
    // Destroying without stop releases too.
    harness.loader.destroyGame(harness.game);
    harness.game = nullptr;
    EXPECT_EQ(harness.renderer.outstandingTextures(), 0);
    EXPECT_EQ(harness.host.destroyed, 1);
}

TEST(GameTextureTest, ImagesThatAreNotRgbaAreRefused) {
    // Both the RGB8 image and the missing one give nil without stopping the game, and one warning
    // line is expected in all.
    GameHarness harness(R"(
        assert(tavrix.image("rgb") == nil)
        assert(tavrix.image("missing") == nil)
        function render() end)");
    harness.package.addImage("rgb.tex", 2, 2, eImagePixelFormat_RGB8);
    harness.start();
    EXPECT_TRUE(harness.game->isRunning()) << harness.game->getLastError();
    EXPECT_EQ(harness.host.linesOf(eLogLevel_Warning).size(), 1u);
}
