/*
 * Tests code, image and sound assets, each created by TestOwner, which places the asset in memory
 * from zalloc, names it and gives it a TestLogger. Every test ends by calling release() on each
 * asset instead of deleting it. Code assets must check syntax without running anything and log one
 * error for invalid source. Image ids must be unique and reusable. Images and sounds must reject
 * sizes or descriptions that do not fit.
 */
#include "TestLogger.h"
#include "runtime/CCodeAsset.h"
#include "runtime/CImageAsset.h"
#include "runtime/CSoundAsset.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <set>
#include <vector>

using namespace Tavrix;

namespace {

// An owner like a package builder: hands out memory and a logger.
class TestOwner : public CRuntimeObject {
public:
    // getLogger is const but must return a logger the asset can write to, hence the const_cast.
    ILogger* getLogger() const override { return const_cast<TestLogger*>(&logger); }

    template <class T> T* make(const char* name) {
        // The asset is constructed in place in zalloc memory with this owner, and is ended through
        // release().
        T* asset = new (zalloc(sizeof(T))) T(this);
        asset->setName(name);
        return asset;
    }

    TestLogger logger;
};

} // namespace

TEST(CCodeAssetTest, ValidateChecksSyntaxOnly) {
    // A null errorLine means the exact message is not checked: only its "Script main.lua: " prefix
    // is checked, and only when the code is invalid.
    struct Case {
        const char* code;
        bool valid;
        const char* errorLine;
    } cases[] = {
        {"function update(t) return t end", true, nullptr},
        {"", true, nullptr},
        {"error('never run')", true, nullptr},
        {"local a = 1\nlocal b = 2\nx y", false, "Script main.lua: line 3: '=' expected near 'y'"},
        {"\x1bLJ\x02\x00", false, nullptr}, // precompiled bytecode
    };
    for (const Case& c : cases) {
        // Each case gets a fresh owner, so its logger starts with no errors.
        TestOwner owner;
        CCodeAsset* asset = owner.make<CCodeAsset>("main.lua");
        // strlen ends each source at its first zero byte, so the empty case passes a size of 0.
        asset->setCodeBuffer(c.code, static_cast<unsigned>(std::strlen(c.code)));
        // A call to error() still counts as valid, which shows that validate compiles the code
        // without running it.
        EXPECT_EQ(asset->validate(), c.valid) << c.code;
        EXPECT_EQ(owner.logger.errorCount(), c.valid ? 0u : 1u) << c.code;
        if (c.errorLine) {
            EXPECT_EQ(owner.logger.lines.at(0).text, c.errorLine);
        } else if (!c.valid) {
            EXPECT_EQ(owner.logger.lines.at(0).text.rfind("Script main.lua: ", 0), 0u)
                << owner.logger.lines[0].text;
        }
        asset->release();
    }
}

TEST(CCodeAssetTest, CopiesTheBufferByteForByte) {
    TestOwner owner;
    CCodeAsset* asset = owner.make<CCodeAsset>("main.lua");
    std::vector<char> source = {'a', '\0', '\r', '\n', 'b'};
    asset->setCodeBuffer(source.data(), static_cast<unsigned>(source.size()));
    // The source is overwritten after being handed over, so the asset must hold its own copy.
    source.assign(source.size(), 'x');
    ASSERT_EQ(asset->getCodeSize(), 5u);
    // The embedded zero byte and the CR LF pair must survive unchanged.
    EXPECT_EQ(std::string(asset->getCode(), 5), std::string("a\0\r\nb", 5));
    asset->release();
}

TEST(CImageAssetTest, IdsAreUniqueAmongLiveImagesAndReused) {
    TestOwner owner;
    std::vector<CImageAsset*> images;
    std::set<uint32_t> ids;
    // With 500 images alive at once, every id must lie in 1..65535 and no two may be equal.
    for (int i = 0; i < 500; ++i) {
        images.push_back(owner.make<CImageAsset>("img"));
        const uint32_t id = images.back()->getID();
        EXPECT_GT(id, 0u);
        EXPECT_LT(id, 65536u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), images.size());
    const uint32_t freed = images.front()->getID();
    images.front()->release();
    images.front() = owner.make<CImageAsset>("again");
    // The id freed by the first release goes to the next image created.
    EXPECT_EQ(images.front()->getID(), freed);
    for (CImageAsset* image : images)
        image->release();
}

TEST(CImageAssetTest, SetImagePixelsRefusesBadSizes) {
    TestOwner owner;
    CImageAsset* image = owner.make<CImageAsset>("img");
    const unsigned char pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_FALSE(image->setImagePixels(eImagePixelFormat_RGBA8, 4, -1, 2, pixels));
    EXPECT_FALSE(image->setImagePixels(eImagePixelFormat_RGBA8, 4, 2, -1, pixels));
    EXPECT_FALSE(image->setImagePixels(eImagePixelFormat_RGBA8, 4, 1, 1, nullptr));
    const int huge = std::numeric_limits<int>::max();
    // huge * huge * 4 does not fit in int, so the size must be rejected.
    EXPECT_FALSE(image->setImagePixels(eImagePixelFormat_RGBA8, 4, huge, huge, pixels)); // would overflow
    // None of the calls above stored pixels, so the image is still invalid.
    EXPECT_FALSE(image->validate());

    ASSERT_TRUE(image->setImagePixels(eImagePixelFormat_RGBA8, 4, 2, 2, pixels));
    EXPECT_TRUE(image->validate());
    EXPECT_EQ(std::vector<unsigned char>(image->getPixels(), image->getPixels() + 16),
              std::vector<unsigned char>(pixels, pixels + 16));
    // A 0x0 image with null pixels is accepted.
    EXPECT_TRUE(image->setImagePixels(eImagePixelFormat_RGBA8, 4, 0, 0, nullptr));
    image->release();
}

TEST(CSoundAssetTest, ValidateNeedsAPlayableDescriptionAndWholeFrames) {
    // In the passing case, 4 stereo 16-bit frames take 4*2*2 = 16 bytes, so 15 and 17 bytes fail.
    // Three channels, zero channels, 24 bits and a rate of 0 or below also fail.
    struct Case {
        uint32_t frames;
        int32_t channels, rate, bits;
        unsigned dataSize;
        bool valid;
    } cases[] = {
        {4, 2, 44100, 16, 16, true},  {4, 1, 22050, 8, 4, true},    {0, 1, 8000, 8, 0, true},
        {4, 3, 44100, 16, 24, false}, // three channels
        {4, 0, 44100, 16, 0, false},  {4, 2, 44100, 24, 24, false}, {4, 2, 0, 16, 16, false},
        {4, 2, -1, 16, 16, false},    {4, 2, 44100, 16, 15, false}, {4, 2, 44100, 16, 17, false},
    };
    for (const Case& c : cases) {
        TestOwner owner;
        CSoundAsset* sound = owner.make<CSoundAsset>("s.snd");
        CSampleInfo info;
        info.frameCount = c.frames;
        info.channels = c.channels;
        info.sampleRate = c.rate;
        info.bitsPerSample = c.bits;
        sound->setSampleInfo(info);
        std::vector<unsigned char> data(c.dataSize, 7);
        sound->setWaveData(data.data(), c.dataSize);
        EXPECT_EQ(sound->validate(), c.valid)
            << c.frames << " " << c.channels << " " << c.rate << " " << c.bits;
        sound->release();
    }
}
