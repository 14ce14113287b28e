/*
 * Checks the renderer's texture cache. acquireTexture uploads an image once per id and counts
 * references to it. releaseTexture lowers the count and, at zero, removes the entry and deletes
 * the GL texture. Destroying the renderer reports and deletes whatever is still held. Tests share
 * one context opened per suite and inspect GL objects directly, reading texel data with
 * glGetTexImage.
 */
#include "GLTestContext.h"
#include "RenderFakes.h"
#include "render/CRendererGL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kBlue = rgba(0, 0, 255);
// The exact line printed once for each texture still cached when the renderer is destroyed.
const std::string kLingering = "DELETED LINGERING TEXTURE ON GL RENDERER\n";

class TextureCacheTest : public ::testing::Test {
protected:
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
        // No target, resize or clear is set up, because these tests only inspect textures.
        m_renderer = std::make_unique<CRendererGL>();
    }
    void TearDown() override {
        ::testing::internal::CaptureStdout();
        m_renderer.reset();
        ::testing::internal::GetCapturedStdout();
    }

    CTextureGL* acquire(CFakeImage& image) {
        // The cast exposes the GL name and reference count, which the tests check directly.
        return static_cast<CTextureGL*>(m_renderer->acquireTexture(nullptr, &image));
    }
    void release(Tavrix::ITexture* texture) { m_renderer->releaseTexture(nullptr, texture); }

    // The first texel of a GL texture.
    static uint32_t firstTexel(GLuint name) {
        // The 64-texel buffer is larger than any image used here (at most 3x2), so glGetTexImage
        // writes within it.
        std::vector<uint32_t> texels(64);
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels[0];
    }

    static CGLTestContext* s_context;
    static bool s_available;
    std::unique_ptr<CRendererGL> m_renderer;
};

CGLTestContext* TextureCacheTest::s_context = nullptr;
bool TextureCacheTest::s_available = false;

TEST_F(TextureCacheTest, TextureReportsTheImageSizeAndId) {
    CFakeImage image(42, 3, 2, kRed);
    CTextureGL* texture = acquire(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), 3);
    EXPECT_EQ(texture->getHeight(), 2);
    EXPECT_EQ(texture->getID(), 42);
    EXPECT_EQ(firstTexel(texture->getName()), kRed);
    // The renderer serves as its own texture provider.
    EXPECT_EQ(m_renderer->getTextureProvider(), static_cast<Tavrix::ITextureProvider*>(m_renderer.get()));
}

TEST_F(TextureCacheTest, AcquisitionsShareOneTextureUntilTheLastRelease) {
    CFakeImage image(7, 2, 2, kRed);
    CTextureGL* first = acquire(image);
    CTextureGL* second = acquire(image);
    // A second acquire of the same image returns the same object and raises its count to 2.
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->getReferenceCount(), 2);
    const GLuint name = first->getName();

    release(first);
    // After one of two releases, the entry and its GL name both survive.
    EXPECT_EQ(m_renderer->findTexture(7), first);
    EXPECT_TRUE(glIsTexture(name));

    release(second);
    EXPECT_EQ(m_renderer->findTexture(7), nullptr);
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureCacheTest, AcquiringAfterTheLastReleaseUploadsAgain) {
    CFakeImage image(7, 2, 2, kRed);
    release(acquire(image));
    // Refilling the image after the last release shows that the next acquire uploads anew rather
    // than reusing a deleted texture.
    image.fill(kBlue);
    CTextureGL* again = acquire(image);
    EXPECT_EQ(again->getReferenceCount(), 1);
    EXPECT_EQ(firstTexel(again->getName()), kBlue);
}

TEST_F(TextureCacheTest, ImagesWithOneIdShareTheFirstUpload) {
    CFakeImage red(9, 2, 2, kRed);
    CFakeImage blue(9, 2, 2, kBlue);
    CTextureGL* first = acquire(red);
    // The second image has the same id 9, so it receives the red texture and its blue pixels are
    // never uploaded.
    CTextureGL* second = acquire(blue);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstTexel(second->getName()), kRed);
}

TEST_F(TextureCacheTest, NullTextureAndNullImageChangeNothing) {
    CFakeImage image(3, 2, 2, kRed);
    CTextureGL* texture = acquire(image);
    ::testing::internal::CaptureStdout();
    // Releasing null and acquiring a null image each print something but leave the cache and its
    // counts unchanged.
    release(nullptr);
    Tavrix::ITexture* none = m_renderer->acquireTexture(nullptr, nullptr);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(output, "");
    EXPECT_EQ(texture->getReferenceCount(), 1);
    EXPECT_EQ(m_renderer->findTexture(3), texture);
}

// An image id of 65536 or more reports only its low 16 bits, which may be
// another image's id: releasing it must free its own entry and texture and
// leave the other image's alone.
TEST_F(TextureCacheTest, ReleaseOfAWideIdFreesItsOwnEntryOnly) {
    // The low 16 bits of this id are 12, the same id as the narrow image.
    CFakeImage wide(0x10000 + 12, 2, 2, kRed);
    CFakeImage narrow(12, 2, 2, kBlue);
    CTextureGL* wideTexture = acquire(wide);
    CTextureGL* narrowTexture = acquire(narrow);
    ASSERT_NE(wideTexture, narrowTexture);
    const GLuint wideName = wideTexture->getName();

    release(wideTexture);
    // The entry is looked up by the full 32-bit id, and the narrow image's entry under 12 stays
    // untouched.
    EXPECT_EQ(m_renderer->findTexture(0x10000 + 12), nullptr);
    EXPECT_FALSE(glIsTexture(wideName));
    EXPECT_EQ(m_renderer->findTexture(12), narrowTexture);
    EXPECT_EQ(narrowTexture->getReferenceCount(), 1);
    EXPECT_EQ(firstTexel(narrowTexture->getName()), kBlue);
}

TEST_F(TextureCacheTest, ReleaseOfAWideIdWithNoNarrowTwin) {
    // Its low 16 bits are 5, but no image 5 is cached, so the release must still find and remove
    // the wide entry.
    CFakeImage wide(0x20000 + 5, 2, 2, kRed);
    release(acquire(wide));
    EXPECT_EQ(m_renderer->findTexture(0x20000 + 5), nullptr);
}

// A texture this renderer never made, under an id it holds, is refused with
// a line; the held texture keeps its count.
TEST_F(TextureCacheTest, ReleaseOfAForeignTextureIsRefused) {
    CFakeImage image(4, 2, 2, kRed);
    CTextureGL* texture = acquire(image);
    CForeignTexture foreign(4);
    ::testing::internal::CaptureStdout();
    release(&foreign);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(output, "");
    EXPECT_EQ(m_renderer->findTexture(4), texture);
    EXPECT_EQ(texture->getReferenceCount(), 1);
}

// Whatever the game never released goes with the renderer, one line each,
// counts ignored; released textures are not reported.
TEST_F(TextureCacheTest, LingeringTexturesAreReportedAndDeletedAtDestruction) {
    // Image a is acquired twice, and b and c once each. Image gone is acquired and released. The
    // three held ids must produce exactly three lines, with a counted once despite its count of 2.
    CFakeImage a(30, 2, 2, kRed), b(7, 2, 2, kRed), c(1000, 2, 2, kRed), gone(8, 2, 2, kRed);
    std::vector<GLuint> names;
    for (CFakeImage* image : {&a, &b, &c})
        names.push_back(acquire(*image)->getName());
    acquire(a);
    release(acquire(gone));

    ::testing::internal::CaptureStdout();
    m_renderer.reset();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, kLingering + kLingering + kLingering);
    // Every GL name still held at destruction must be deleted.
    for (GLuint name : names)
        EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureCacheTest, DestructionWithNothingCachedPrintsNothing) {
    ::testing::internal::CaptureStdout();
    m_renderer.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

} // namespace
