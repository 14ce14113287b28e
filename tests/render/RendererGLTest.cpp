/*
 * Checks CRendererGL by drawing fake render lists into an offscreen target and reading single
 * pixels back. One GL context is opened per suite. Each test binds the target, creates a renderer
 * sized to it and clears, so every test starts from the clear colour. Game coordinates run one
 * unit per pixel with y pointing down and their origin 20 window rows below the top; gamePixel
 * applies that offset. Parameterised suites cover blend modes and window sizes, and a separate
 * suite opens a core-profile context for each test.
 */
#include "GLTestContext.h"
#include "RenderFakes.h"
#include "render/CRendererGL.h"
#include "runtime/CMatrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Tavrix::CRenderState;

constexpr int kSize = CGLTestContext::kTargetSize;
// The colour clear() leaves behind, opaque. blendedRed also depends on its 26, 26, 51 channels.
constexpr uint32_t kClear = rgba(26, 26, 51);
constexpr uint32_t kWhite = rgba(255, 255, 255);
constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kGreen = rgba(0, 255, 0);
constexpr uint32_t kBlue = rgba(0, 0, 255);

// Prints the packed value as eight hex digits, so alpha comes first and red last: kRed reads
// ff0000ff.
std::string hex(uint32_t pixel) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", pixel);
    return text;
}

// Channels equal within rounding of the blend arithmetic.
::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
    // Checks each of the four bytes on its own and allows a difference of up to 2, to absorb
    // rounding in blending.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = (actual >> shift) & 0xff;
        const int e = (expected >> shift) & 0xff;
        if (std::abs(a - e) > 2)
            return ::testing::AssertionFailure() << "pixel " << hex(actual) << ", expected " << hex(expected);
    }
    return ::testing::AssertionSuccess();
}

class RendererGLTest : public ::testing::Test {
protected:
    // If the context fails to open, s_available stays false and every test skips instead of
    // failing.
    static void SetUpTestSuite() {
        s_context = new CGLTestContext;
        s_available = s_context->open();
    }
    static void TearDownTestSuite() {
        s_context->close();
        delete s_context;
    }

    void SetUp() override {
        if (!s_available)
            GTEST_SKIP() << "no GL context (run under xvfb-run -a)";
        // The target is bound before the renderer is made, so its clear and draws land in the
        // offscreen framebuffer that readPixel reads.
        s_context->bindTarget();
        m_renderer = std::make_unique<CRendererGL>();
        m_renderer->resize(kSize, kSize);
        m_renderer->clear();
    }
    void TearDown() override {
        ::testing::internal::CaptureStdout();
        // Any output the renderer prints while being destroyed is captured and thrown away.
        m_renderer.reset();
        ::testing::internal::GetCapturedStdout();
    }

    // Colour of game pixel (x, y) for a window of the renderer's size.
    uint32_t gamePixel(int x, int y, int windowHeight = kSize) const {
        // The 20 rows added here are the menu bar: game row 0 is window row 20.
        return s_context->readPixel(x, y + 20, windowHeight);
    }
    uint32_t windowPixel(int x, int yFromTop) const { return s_context->readPixel(x, yFromTop, kSize); }

    Tavrix::ITexture* acquire(CFakeImage& image) { return m_renderer->acquireTexture(nullptr, &image); }

    static CGLTestContext* s_context;
    static bool s_available;
    std::unique_ptr<CRendererGL> m_renderer;
    CFakeRenderList m_list;
};

CGLTestContext* RendererGLTest::s_context = nullptr;
bool RendererGLTest::s_available = false;

TEST_F(RendererGLTest, ClearFillsTheWindowWithTheClearColour) {
    EXPECT_TRUE(near(windowPixel(0, 0), kClear));
    EXPECT_TRUE(near(windowPixel(kSize - 1, kSize - 1), kClear));
}

// One unit per pixel, y down, game (0, 0) at the top-left under the 20-row
// menu bar, which the game can never draw into.
TEST_F(RendererGLTest, TrianglesLandWhereTheProjectionSays) {
    // A quad from 0 to 1 covers exactly one pixel, window (0, 20).
    m_list.addQuad(0, 0, 1, 1, kRed, {});
    m_list.addQuad(40, 30, 50, 35, kGreen, {});
    // This blue quad lies entirely in game rows -20..0, which is the menu bar.
    m_list.addQuad(0, -20, 10, 0, kBlue, {}); // inside the menu bar
    m_renderer->draw(&m_list);

    EXPECT_TRUE(near(windowPixel(0, 20), kRed));
    EXPECT_TRUE(near(windowPixel(1, 20), kClear));
    EXPECT_TRUE(near(windowPixel(0, 21), kClear));
    // Row 19 still shows the clear colour even though the blue quad covered it.
    EXPECT_TRUE(near(windowPixel(5, 19), kClear));

    EXPECT_TRUE(near(gamePixel(40, 30), kGreen));
    EXPECT_TRUE(near(gamePixel(49, 34), kGreen));
    // Right and bottom edges are exclusive: the quad 40..50 by 30..35 covers columns 40..49 and
    // rows 30..34.
    EXPECT_TRUE(near(gamePixel(50, 34), kClear));
    EXPECT_TRUE(near(gamePixel(49, 35), kClear));
    EXPECT_TRUE(near(gamePixel(39, 30), kClear));
    EXPECT_TRUE(near(gamePixel(40, 29), kClear));
}

TEST_F(RendererGLTest, LinesDrawTheirIndexRange) {
    // A y of 40.5 is the centre of pixel row 40, so the line fills only that row. Column 70 lies
    // past the end point at 60.
    m_list.addLine(10, 40.5f, 60, 40.5f, kGreen, {});
    m_renderer->draw(&m_list);

    EXPECT_TRUE(near(gamePixel(30, 40), kGreen));
    EXPECT_TRUE(near(gamePixel(30, 42), kClear));
    EXPECT_TRUE(near(gamePixel(70, 40), kClear));
}

struct BlendCase {
    const char* name;
    // These are the blend-mode values set in the CRenderState of each batch.
    int32_t firstMode;  // drawn on the left quad, first batch
    int32_t secondMode; // drawn on the right quad, second batch
    bool firstAdditive;
    bool secondAdditive;
};

// Gives gtest a readable name for each case in failure messages.
void PrintTo(const BlendCase& blend, std::ostream* out) {
    *out << blend.name;
}

class RendererBlendTest : public RendererGLTest, public ::testing::WithParamInterface<BlendCase> {};

uint32_t blendedRed(bool additive) {
    const float alpha = 128 / 255.0f;
    const float source = alpha * alpha; // red channel 128 times alpha
    const float red = additive ? source + 26 / 255.0f : source + 26 / 255.0f * (1 - alpha);
    const float green = additive ? 26 / 255.0f : 26 / 255.0f * (1 - alpha);
    const float blue = additive ? 51 / 255.0f : 51 / 255.0f * (1 - alpha);
    // Values are clamped to 1 before scaling, so additive alpha (about 1.5) becomes 255.
    auto byte = [](float value) { return static_cast<uint8_t>(std::lround(std::fmin(value, 1.0f) * 255)); };
    const float outAlpha = additive ? alpha + 1.0f : alpha * alpha + (1 - alpha);
    return rgba(byte(red), byte(green), byte(blue), byte(outAlpha));
}

// 0 and 2 blend by alpha, 1 adds; any other mode keeps the function the
// previous batch left.
TEST_P(RendererBlendTest, BlendModesChooseTheBlendFunction) {
    const BlendCase& blend = GetParam();
    const uint32_t halfRed = rgba(128, 0, 0, 128);
    // Both quads share one list and are drawn in one call, in order. The right quad's result can
    // therefore depend on the mode the left one set.
    m_list.addQuad(10, 10, 20, 20, halfRed, CRenderState(blend.firstMode, 0));
    m_list.addQuad(30, 10, 40, 20, halfRed, CRenderState(blend.secondMode, 0));
    m_renderer->draw(&m_list);

    EXPECT_TRUE(near(gamePixel(15, 15), blendedRed(blend.firstAdditive)));
    EXPECT_TRUE(near(gamePixel(35, 15), blendedRed(blend.secondAdditive)));
}

// Mode 7 after additive stays additive, and mode 9 as the very first batch behaves like alpha
// blending.
INSTANTIATE_TEST_SUITE_P(Modes, RendererBlendTest,
                         ::testing::Values(BlendCase{"AlphaThenAlpha2", 0, 2, false, false},
                                           BlendCase{"Alpha2ThenAdditive", 2, 1, false, true},
                                           BlendCase{"AdditiveThenUnknownKeepsIt", 1, 7, true, true},
                                           BlendCase{"UnknownAtStartIsAlpha", 9, 0, false, false},
                                           BlendCase{"AdditiveThenAlpha", 1, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererGLTest, TextureIdZeroDrawsTheVertexColourOverWhite) {
    // A default state has texture id 0. The red vertex colour multiplied by white must stay red.
    m_list.addQuad(10, 10, 20, 20, kRed, {});
    m_renderer->draw(&m_list);
    EXPECT_TRUE(near(gamePixel(15, 15), kRed));
}

TEST_F(RendererGLTest, CachedTextureModulatesTheVertexColour) {
    CFakeImage green(5, 2, 2, kGreen);
    // Acquiring image 5 caches a green texture under id 5. A white quad using id 5 then comes out
    // green, while id 0 stays white.
    acquire(green);
    m_list.addQuad(10, 10, 20, 20, kWhite, CRenderState(0, 5));
    m_list.addQuad(30, 10, 40, 20, kWhite, CRenderState(0, 0));
    m_renderer->draw(&m_list);
    EXPECT_TRUE(near(gamePixel(15, 15), kGreen));
    EXPECT_TRUE(near(gamePixel(35, 15), kWhite));
}

// An id with no cached texture binds nothing: the batch draws with whatever
// texture the batch before left bound.
TEST_F(RendererGLTest, UnknownTextureIdKeepsTheBoundTexture) {
    CFakeImage green(5, 2, 2, kGreen);
    acquire(green);
    // At this point no cached texture has been bound yet, so id 99 draws white. The third batch,
    // also id 99, inherits the green bound by the second.
    m_list.addQuad(10, 10, 20, 20, kWhite, CRenderState(0, 99));
    m_list.addQuad(30, 10, 40, 20, kWhite, CRenderState(0, 5));
    m_list.addQuad(50, 10, 60, 20, kWhite, CRenderState(0, 99));
    m_renderer->draw(&m_list);
    EXPECT_TRUE(near(gamePixel(15, 15), kWhite));
    EXPECT_TRUE(near(gamePixel(35, 15), kGreen));
    EXPECT_TRUE(near(gamePixel(55, 15), kGreen));
}

// Kind 2 draws nothing, but its state is applied and compared against: the
// third batch, equal to it, changes nothing and draws additive over white.
TEST_F(RendererGLTest, UnknownPrimitiveDrawsNothingButBecomesThePreviousState) {
    CFakeImage green(5, 2, 2, kGreen);
    acquire(green);
    const uint32_t halfRed = rgba(128, 0, 0, 128);
    m_list.addQuad(10, 10, 20, 20, kWhite, CRenderState(0, 5));
    // Kind 2 is neither triangles nor lines. Its additive state with texture 0 becomes the state
    // the next batch is compared against.
    m_list.addQuad(30, 10, 40, 20, halfRed, CRenderState(1, 0), 2);
    m_list.addQuad(50, 10, 60, 20, halfRed, CRenderState(1, 0));
    m_renderer->draw(&m_list);
    EXPECT_TRUE(near(gamePixel(15, 15), kGreen));
    // Nothing was drawn at x 35, even though that batch had geometry.
    EXPECT_TRUE(near(gamePixel(35, 15), kClear));
    EXPECT_TRUE(near(gamePixel(55, 15), blendedRed(true)));
}

TEST_F(RendererGLTest, BatchOutsideTheIndexBufferIsSkipped) {
    m_list.addQuad(10, 10, 20, 20, kRed, {});
    // Starting at 3 with a count of 6 runs past the six indices. Starting at 0xffffffff plus 6
    // does not fit in 32 bits. The red quad must still show, so neither bad batch disturbs the
    // valid one.
    m_list.addRawBatch(Tavrix::CRenderBatch(CRenderState(), 0, 3, 6));
    m_list.addRawBatch(Tavrix::CRenderBatch(CRenderState(), 0, 0xffffffffu, 6));
    m_renderer->draw(&m_list);
    EXPECT_TRUE(near(gamePixel(15, 15), kRed));
}

TEST_F(RendererGLTest, EmptyListDrawsNothingAndLeavesNoVertexArrayBound) {
    // Both an empty list and a null list are drawn. Afterwards the vertex array binding must be 0
    // and the target must still be clear.
    m_renderer->draw(&m_list);
    m_renderer->draw(nullptr);
    GLint vertexArray = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    EXPECT_EQ(vertexArray, 0);
    EXPECT_TRUE(near(gamePixel(15, 15), kClear));
}

struct SizeCase {
    int width;
    int height;
};

void PrintTo(const SizeCase& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

class RendererResizeTest : public RendererGLTest, public ::testing::WithParamInterface<SizeCase> {};

// The viewport follows the window, shifted down by the menu bar, and the
// projection is uploaded again so game pixels stay window pixels.
TEST_P(RendererResizeTest, ResizeMovesTheViewportAndUploadsTheProjection) {
    const SizeCase size = GetParam();
    // SetUp has already resized to 256; this second resize must replace both the viewport and the
    // projection.
    m_renderer->resize(size.width, size.height);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    // A viewport starting at y -20 pushes the top 20 window rows outside it, leaving room for the
    // menu bar.
    EXPECT_EQ(viewport[1], -20);
    EXPECT_EQ(viewport[2], size.width);
    EXPECT_EQ(viewport[3], size.height);

    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    float uploaded[16];
    // Reads back the "proj" uniform of whichever program is current after the resize.
    glGetUniformfv(static_cast<GLuint>(program), glGetUniformLocation(static_cast<GLuint>(program), "proj"),
                   uploaded);
    Tavrix::CMatrix4 expected;
    // The uploaded matrix must match CMatrix4::orthographic built from these bounds, element by
    // element.
    Tavrix::CMatrix4::orthographic(0, 100, 0, static_cast<float>(size.width), 0,
                                   static_cast<float>(size.height), expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(uploaded[i], expected.m[i]) << "element " << i;

    // This places the green pixel at window column width-6 and row height-6, near the bottom-right
    // corner. For 200x150 that is game (194, 124).
    const int x = size.width - 6;
    const int y = size.height - 26;
    m_list.addQuad(0, 0, 1, 1, kRed, {});
    m_list.addQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1),
                   static_cast<float>(y + 1), kGreen, {});
    m_renderer->draw(&m_list);
    // Passing size.height as the window height makes readPixel count rows from the top of the
    // smaller window, whose bottom-left corner coincides with the target's.
    EXPECT_TRUE(near(gamePixel(0, 0, size.height), kRed));
    EXPECT_TRUE(near(gamePixel(x, y, size.height), kGreen));
    EXPECT_TRUE(near(gamePixel(x - 1, y, size.height), kClear));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RendererResizeTest,
                         ::testing::Values(SizeCase{256, 256}, SizeCase{200, 150}, SizeCase{128, 240}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace

namespace {

// A strict core profile has no default vertex array object; the renderer
// must still draw there (Mesa tolerates index uploads without one, so this
// shows the whole path works rather than the order of the binds).
class RendererCoreProfileTest : public ::testing::Test {
protected:
    // Each test opens its own core-profile context and skips if the driver cannot provide one.
    void SetUp() override {
        if (!m_context.open(true))
            GTEST_SKIP() << "no core profile GL context (run under xvfb-run -a)";
        m_context.bindTarget();
    }
    void TearDown() override { m_context.close(); }

    CGLTestContext m_context;
};

TEST_F(RendererCoreProfileTest, DrawsWithoutADefaultVertexArray) {
    GLint profile = 0;
    // The test proceeds only if the context really is a core profile and not a compatibility
    // fallback.
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    ASSERT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    {
        // The renderer lives in this scope, so it is destroyed while the context is still current,
        // before TearDown closes it.
        CRendererGL renderer;
        renderer.resize(kSize, kSize);
        renderer.clear();
        CFakeRenderList list;
        list.addQuad(10, 10, 20, 20, kRed, {});
        renderer.draw(&list);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Window row 35 is game row 15, the centre of the quad.
        EXPECT_TRUE(near(m_context.readPixel(15, 35, kSize), kRed));
    }
}

} // namespace
