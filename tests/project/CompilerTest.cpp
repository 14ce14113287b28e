/*
 * Tests the compiler's importers for sound, image and script assets, and its refusal of asset
 * types it cannot import. The fixture owns a temporary folder, a runtime that searches that folder
 * for packages, and a package builder that creates the assets under test. `compile` wraps a source
 * path in metadata under the key "file", runs `compileAsset` with stdout captured and returns the
 * printed lines. Each test writes its inputs, either waves built by `makeWav` or fixture files
 * under TEST_DATA_DIR, and then checks the result, the exact printed lines and the imported
 * contents.
 */
#include "TestSupport.h"
#include "project/CCompiler.h"
#include "runtime/CCodeAsset.h"
#include "runtime/CImageAsset.h"
#include "runtime/CPackageBuilder.h"
#include "runtime/CSoundAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using Bytes = std::vector<unsigned char>;

// Fixture shared by every compiler test; each test gets a fresh folder, runtime, builder and
// compiler.
class CompilerTest : public testing::Test {
protected:
    // `m_folder` is declared before `m_runtime`, so the folder exists before the runtime adds its
    // path as a package search path.
    CompilerTest() : m_folder("importers"), m_runtime(m_folder.path().string()) {
        m_builder = m_runtime.get()->getPackageManager()->createPackageBuilder(Tavrix::CString("importers"));
    }
    // The builder goes back to the package manager before the members are destroyed, while the
    // runtime that made it is still alive.
    ~CompilerTest() override { m_runtime.get()->getPackageManager()->releasePackageBuilder(m_builder); }

    // Runs the compiler on `asset` with its source at `path`; the printed lines
    // land in `lines`.
    bool compile(Tavrix::IAsset* asset, const std::string& path, std::vector<std::string>& lines) {
        // The metadata is released again below, after the compile, so one call leaves nothing
        // behind.
        Tavrix::IMetaData* source = m_runtime.get()->createMetaData();
        source->setValue(Tavrix::CString("file"), Tavrix::CVariant(Tavrix::CString(path.c_str())));
        // Every CaptureStdout is matched by a GetCapturedStdout before returning, since gtest
        // allows only one capture at a time.
        testing::internal::CaptureStdout();
        const bool result = m_compiler.compileAsset(asset, source);
        // `splitLines` drops the newlines, so an expected line is written without its trailing
        // "\n".
        lines = splitLines(testing::internal::GetCapturedStdout());
        m_runtime.get()->releaseMetaData(source);
        return result;
    }

    template <class T> T* makeAsset(const char* name) {
        return m_builder->createAsset<T>(Tavrix::CString(name));
    }

    TempFolder m_folder;
    TestRuntime m_runtime;
    Tavrix::CPackageBuilder* m_builder = nullptr;
    CCompiler m_compiler;
};

// Byte i is i * 7 truncated to a char (i = 37 gives 259, stored as 3), so the data varies and any
// dropped or reordered byte changes the comparison.
std::string repeatedBytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

// Integer waves keep their frames, and 8-bit data has its top bit flipped so it becomes signed;
// 16-bit data passes through untouched and prints nothing.
TEST_F(CompilerTest, ImportsIntegerWavesAsSignedSamples) {
    struct Case {
        const char* what;
        WavDescription description;
        std::string data;
        std::vector<std::string> lines;
        Tavrix::CSampleInfo info;
        std::string samples;
    };
    // 4000 bytes of 16-bit stereo at 4 bytes per frame gives the expected 1000 frames.
    const std::string stereo = repeatedBytes(4000);
    // Sign conversion adds 0x80 modulo 256: 0x00 becomes 0x80, 0x80 becomes 0x00, 0xFF becomes
    // 0x7F and 0x10 becomes 0x90. Six 8-bit stereo bytes make 3 frames, and four 16-bit mono bytes
    // make 2.
    const Case cases[] = {
        {"8-bit unsigned mono",
         {1, 1, 11025, 8},
         std::string("\x00\x80\xFF\x10", 4),
         {"Performing sign conversion..."},
         {4, 1, 11025, 8},
         std::string("\x80\x00\x7F\x90", 4)},
        {"8-bit unsigned stereo",
         {1, 2, 8000, 8},
         std::string("\x01\x02\x03\x04\x05\x06", 6),
         {"Performing sign conversion..."},
         {3, 2, 8000, 8},
         std::string("\x81\x82\x83\x84\x85\x86", 6)},
        {"16-bit signed stereo passes unchanged",
         {1, 2, 44100, 16},
         stereo,
         {},
         {1000, 2, 44100, 16},
         stereo},
        {"16-bit signed mono",
         {1, 1, 22050, 16},
         std::string("\x01\x80\xFF\x7F", 4),
         {},
         {2, 1, 22050, 16},
         std::string("\x01\x80\xFF\x7F", 4)},
    };
    // Each case overwrites the same wave file and creates a new asset, so no state carries over
    // from the previous case.
    for (const Case& c : cases) {
        m_folder.write("sound.wav", makeWav(c.description, c.data));
        auto* asset = makeAsset<Tavrix::CSoundAsset>("sound.snd");
        std::vector<std::string> lines;
        ASSERT_TRUE(compile(asset, m_folder / "sound.wav", lines)) << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
        const Tavrix::CSampleInfo& info = asset->getSampleInfo();
        EXPECT_EQ(info.frameCount, c.info.frameCount) << c.what;
        EXPECT_EQ(info.channels, c.info.channels) << c.what;
        EXPECT_EQ(info.sampleRate, c.info.sampleRate) << c.what;
        EXPECT_EQ(info.bitsPerSample, c.info.bitsPerSample) << c.what;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(asset->getWaveData()), asset->getWaveDataSize()),
                  c.samples)
            << c.what;
        EXPECT_TRUE(asset->validate()) << c.what;
    }
}

// Unplayable or unreadable waves make the compile fail with exactly one printed line naming the
// first problem found.
TEST_F(CompilerTest, RefusesWavesItCannotPlayWithOneClearLine) {
    struct Case {
        const char* what;
        std::string file; // "" for a missing file
        std::string line;
    };
    // The path is built once because the "Unable to open file" messages embed it.
    const std::string path = m_folder / "bad.wav";
    const Case cases[] = {
        {"3 channels", makeWav({1, 3, 22050, 16}, repeatedBytes(60)), "Too many audio channels"},
        {"3 channels of floats: channels first", makeWav({3, 3, 22050, 32}, repeatedBytes(120)),
         "Too many audio channels"},
        {"float samples", makeWav({3, 1, 22050, 32}, std::string(16, '\0')), "Floating point not supported"},
        {"32-bit samples", makeWav({1, 1, 22050, 32}, repeatedBytes(16)),
         "Unsupported sample size (32 bits)"},
        // The reader widens 24-bit integers to 32 bits.
        {"24-bit samples", makeWav({1, 1, 22050, 24}, repeatedBytes(12)),
         "Unsupported sample size (32 bits)"},
        // The reader itself refuses a description without channels.
        {"zero channels", makeWav({1, 0, 22050, 16}, repeatedBytes(16)), "Unable to open file: " + path},
        {"not a wave", "plain text, no RIFF header", "Unable to open file: " + path},
        {"header cut short", makeWav({1, 1, 22050, 16}, "").substr(0, 30), "Unable to open file: " + path},
        {"missing file", "", "Unable to open file: " + path},
    };
    for (const Case& c : cases) {
        // Removing the file first keeps a case with no file from reading the previous case's wave.
        std::filesystem::remove(path);
        if (!c.file.empty())
            m_folder.write("bad.wav", c.file);
        auto* asset = makeAsset<Tavrix::CSoundAsset>("bad.snd");
        std::vector<std::string> lines;
        EXPECT_FALSE(compile(asset, path, lines)) << c.what;
        EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.what;
    }
}

// 1002 bytes at 4 bytes per stereo 16-bit frame hold 250 whole frames (1000 bytes); the 2 leftover
// bytes are dropped and nothing is printed.
TEST_F(CompilerTest, TruncatedWaveKeepsTheWholeFramesThatArrived) {
    // The header promises 4000 bytes of stereo 16-bit data; 1002 follow.
    m_folder.write("cut.wav", makeWav({1, 2, 22050, 16}, repeatedBytes(1002), 4000));
    auto* asset = makeAsset<Tavrix::CSoundAsset>("cut.snd");
    std::vector<std::string> lines;
    ASSERT_TRUE(compile(asset, m_folder / "cut.wav", lines));
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_EQ(asset->getWaveDataSize(), 1000u);
    EXPECT_EQ(asset->getSampleInfo().frameCount, 250u);
    EXPECT_TRUE(asset->validate());
}

// The declared size is far beyond the file, yet the import succeeds with the 8 bytes present: 8
// frames for 8-bit mono, plus the sign-conversion line.
TEST_F(CompilerTest, HugeDeclaredChunkReadsAsTheTruncatedFileItIs) {
    // 8 bytes of 8-bit mono data claiming to be about 1.4 GB.
    m_folder.write("liar.wav", makeWav({1, 1, 11025, 8}, std::string(8, '\x80'), 0x58880040));
    auto* asset = makeAsset<Tavrix::CSoundAsset>("liar.snd");
    std::vector<std::string> lines;
    ASSERT_TRUE(compile(asset, m_folder / "liar.wav", lines));
    EXPECT_EQ(lines, std::vector<std::string>{"Performing sign conversion..."});
    EXPECT_EQ(asset->getWaveDataSize(), 8u);
    EXPECT_EQ(asset->getSampleInfo().frameCount, 8u);
}

// Every pixel as 0xRRGGBBAA, sorted: the rows' order is the decoder's.
std::vector<uint32_t> sortedPixels(const Tavrix::CImageAsset& image) {
    // Each pixel is assumed to take 4 bytes, which the test checks separately through
    // getBytesPerPixel.
    std::vector<uint32_t> pixels;
    const unsigned char* p = image.getPixels();
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i, p += 4)
        pixels.push_back(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    // Sorting lets the expected lists ignore how the decoder orders rows.
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}

// Every 2x2 fixture, whether RGBA, palette, grey, 16-bit grey or BMP, comes out as RGBA8 with 4
// bytes per pixel; the expected lists are already sorted to match `sortedPixels`.
TEST_F(CompilerTest, ImagesArriveAsEightBitRgba) {
    struct Case {
        const char* file;
        std::vector<uint32_t> pixels;
    };
    const Case cases[] = {
        {"rgba.png", {0x00000000, 0x0000FFFF, 0x00FF007F, 0xFF0000FF}},
        {"palette.png", {0x0000FFFF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}},
        {"grey.png", {0x808080FF, 0x808080FF, 0x808080FF, 0xFFFFFFFF}},
        {"grey16.png", {0x808080FF, 0x808080FF, 0x808080FF, 0xFFFFFFFF}},
        {"rgb.bmp", {0x0080FFFF, 0x0080FFFF, 0x0080FFFF, 0x0080FFFF}},
    };
    for (const Case& c : cases) {
        auto* image = makeAsset<Tavrix::CImageAsset>("image.tex");
        std::vector<std::string> lines;
        ASSERT_TRUE(compile(image, std::string(TEST_DATA_DIR "/project/") + c.file, lines)) << c.file;
        EXPECT_EQ(lines, std::vector<std::string>{}) << c.file;
        EXPECT_EQ(image->getPixelFormat(), Tavrix::eImagePixelFormat_RGBA8) << c.file;
        EXPECT_EQ(image->getBytesPerPixel(), 4) << c.file;
        EXPECT_EQ(image->getWidth(), 2) << c.file;
        EXPECT_EQ(image->getHeight(), 2) << c.file;
        EXPECT_EQ(sortedPixels(*image), c.pixels) << c.file;
    }
}

// The file before the NUL exists, so a path cut at the NUL would find a real file; all three
// importers must still refuse.
TEST_F(CompilerTest, PathWithNulInsideImportsNothing) {
    m_folder.write("main.lua", "return 1\n");
    // The literal "\0.png" is built with an explicit length of 5 so that its leading NUL is kept.
    const std::string withNul = (m_folder / "main.lua") + std::string("\0.png", 5);
    Tavrix::IMetaData* source = m_runtime.get()->createMetaData();
    // The CString is built from data and size so that the embedded NUL survives into the metadata.
    source->setValue(Tavrix::CString("file"),
                     Tavrix::CVariant(Tavrix::CString(withNul.data(), withNul.size())));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_compiler.compileAsset(makeAsset<Tavrix::CCodeAsset>("main.lua"), source));
    EXPECT_FALSE(m_compiler.compileAsset(makeAsset<Tavrix::CImageAsset>("main.tex"), source));
    EXPECT_FALSE(m_compiler.compileAsset(makeAsset<Tavrix::CSoundAsset>("main.snd"), source));
    // Whatever the importers printed is discarded; only their results are checked.
    testing::internal::GetCapturedStdout();
    m_runtime.get()->releaseMetaData(source);
}

// A corrupt PNG, a text file named .png and a missing file all fail without printing any line.
TEST_F(CompilerTest, UnreadableImagesFailWithoutALine) {
    for (const char* file : {"corrupt.png", "text.png", "missing.png"}) {
        auto* image = makeAsset<Tavrix::CImageAsset>("image.tex");
        std::vector<std::string> lines;
        EXPECT_FALSE(compile(image, std::string(TEST_DATA_DIR "/project/") + file, lines)) << file;
        EXPECT_EQ(lines, std::vector<std::string>{}) << file;
    }
}

TEST_F(CompilerTest, ScriptsAreTakenByteForByteAndChecked) {
    struct Case {
        const char* what;
        std::string code; // "<missing>" for no file
        bool imported;
        size_t errorLines;
    };
    const Case cases[] = {
        {"valid", "local x = 1\r\nreturn x\n", true, 0},
        {"empty", "", true, 0},
        {"syntax error", "local x = 1\nx = = 2\n", false, 1},
        {"missing", "<missing>", false, 0},
    };
    const std::string path = m_folder / "main.lua";
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        if (c.code != "<missing>")
            m_folder.write("main.lua", c.code);
        auto* code = makeAsset<Tavrix::CCodeAsset>("main.lua");
        std::vector<std::string> lines;
        EXPECT_EQ(compile(code, path, lines), c.imported) << c.what;
        // ASSERT rather than EXPECT, so `lines[0]` below is only read when the count matches.
        ASSERT_EQ(lines.size(), c.errorLines) << c.what;
        if (c.imported) {
            EXPECT_EQ(std::string(code->getCode(), code->getCodeSize()), c.code) << c.what;
        }
        if (c.errorLines == 1) {
            EXPECT_EQ(lines[0].rfind("[ERROR]: ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find("main.lua"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find('2'), std::string::npos) << lines[0];
        }
    }
}

// An asset of a type the compiler has no importer for.
class DataAsset : public Tavrix::CAsset {
public:
    // A null argument is passed to the base constructor because the test never loads or saves this
    // asset.
    DataAsset() : CAsset(nullptr) {}
    bool load(Tavrix::IFileObject*) override { return false; }
    bool save(Tavrix::IFileObject*) override { return false; }
    bool validate() override { return true; }
    // Reports the data type, which the compiler is expected to refuse.
    Tavrix::EAssetType getType() const override { return Tavrix::eAssetType_Data; }
};

// An unsupported type fails without printing, and a null asset or null metadata also makes
// compileAsset return false.
TEST_F(CompilerTest, RefusesAssetTypesWithoutAnImporter) {
    m_folder.write("data.bin", "bytes");
    DataAsset asset;
    std::vector<std::string> lines;
    EXPECT_FALSE(compile(&asset, m_folder / "data.bin", lines));
    EXPECT_EQ(lines, std::vector<std::string>{});
    Tavrix::IMetaData* source = m_runtime.get()->createMetaData();
    EXPECT_FALSE(m_compiler.compileAsset(nullptr, source));
    EXPECT_FALSE(m_compiler.compileAsset(makeAsset<Tavrix::CCodeAsset>("x.lua"), nullptr));
    m_runtime.get()->releaseMetaData(source);
}

} // namespace
