/*
 * Checks how packages are saved, named on disk, scanned, loaded and rejected, using the fixture's
 * runtime over a temporary folder. Most tests build a package with a CPackageBuilder, save it,
 * release the builder, then scan and load by name and compare what comes back or what the test
 * logger recorded. Corruption tests rewrite the saved file and expect a null package plus exactly
 * one error line. Two code asset subclasses override save to fail or to write a different length
 * on each call, and one plain test drives metadata without any package.
 */
#include "PackageFixture.h"

#include <cstring>
#include <initializer_list>

using namespace Tavrix;

namespace {

// dynamic_cast yields null for an asset of another type, so ASSERT_NE on the result checks both
// presence and type.
template <class T> T* assetOf(IPackage* package, const char* name) {
    return dynamic_cast<T*>(package->findAsset(name));
}

} // namespace

class PackageTest : public PackageFixture {};

TEST_F(PackageTest, RoundTripKeepsMetaDataAssetsIdsAndPayloads) {
    CPackageBuilder* builder = manager->createPackageBuilder("demo");
    builder->getMetaData()->setValue("none", CVariant());
    builder->getMetaData()->setValue("int", CVariant(-1234567890123LL));
    builder->getMetaData()->setValue("float", CVariant(0.1f));
    builder->getMetaData()->setValue("string", CVariant(CString(std::string("a\0b", 3))));
    auto* code = builder->createAsset<CCodeAsset>("main.lua");
    code->setCodeBuffer("x = 1\r\n", 7);
    const unsigned char pixels[2 * 3 * 4] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    auto* image = builder->createAsset<CImageAsset>("player.tex");
    ASSERT_TRUE(image->setImagePixels(eImagePixelFormat_RGBA8, 4, 2, 3, pixels));
    auto* sound = builder->createAsset<CSoundAsset>("hit.snd");
    CSampleInfo info;
    info.frameCount = 3;
    info.channels = 2;
    info.sampleRate = 22050;
    info.bitsPerSample = 16;
    sound->setSampleInfo(info);
    const unsigned char samples[12] = {0, 1, 2, 3, 4, 5, 250, 251, 252, 253, 254, 255};
    sound->setWaveData(samples, sizeof(samples));
    // The IDs are taken before save so the loaded assets can be matched to the ones the builder
    // made.
    const CGUID codeId = code->getUniqueID(), imageId = image->getUniqueID(), soundId = sound->getUniqueID();
    ASSERT_TRUE(builder->save());
    manager->releasePackageBuilder(builder);

    IPackage* package = scanAndLoad("demo");
    ASSERT_NE(package, nullptr);
    EXPECT_STREQ(*package->getName(), "demo");
    EXPECT_EQ(environment.logger.errorCount(), 0u);

    IMetaData* meta = package->getMetaData();
    ASSERT_EQ(meta->getCount(), 4u);
    const char* keys[] = {"none", "int", "float", "string"};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(*meta->getKey(i), keys[i]);
    EXPECT_EQ(meta->getValue(0).type(), eVariantType_None);
    EXPECT_EQ(meta->getValue(1), CVariant(-1234567890123LL));
    EXPECT_EQ(meta->getValue(2), CVariant(0.1f));
    // The three-byte string with an inner zero checks that the stored length, not a terminator,
    // survives the round trip.
    EXPECT_EQ(meta->getValueByKey("string"), CVariant(CString(std::string("a\0b", 3))));

    ASSERT_EQ(package->getAssetCount(), 3u);
    // Assets come back in creation order: code, image, sound.
    EXPECT_EQ(package->getAssetRef(0).getID(), codeId);
    EXPECT_EQ(package->getAssetRef(1).getID(), imageId);
    EXPECT_EQ(package->getAssetRef(2).getID(), soundId);
    // Index 3 is past the three assets; the ref there carries a null ID instead of failing.
    EXPECT_TRUE(package->getAssetRef(3).getID().isNull());

    auto* loadedCode = assetOf<CCodeAsset>(package, "main.lua");
    ASSERT_NE(loadedCode, nullptr);
    EXPECT_EQ(std::string(loadedCode->getCode(), loadedCode->getCodeSize()), "x = 1\r\n");
    EXPECT_TRUE(loadedCode->isLoaded());

    auto* loadedImage = assetOf<CImageAsset>(package, "player.tex");
    ASSERT_NE(loadedImage, nullptr);
    EXPECT_EQ(loadedImage->getWidth(), 2);
    EXPECT_EQ(loadedImage->getHeight(), 3);
    EXPECT_EQ(loadedImage->getBytesPerPixel(), 4);
    EXPECT_EQ(loadedImage->getPixelFormat(), eImagePixelFormat_RGBA8);
    EXPECT_EQ(0, std::memcmp(loadedImage->getPixels(), pixels, sizeof(pixels)));
    EXPECT_NE(loadedImage->getID(), 0u);

    auto* loadedSound = assetOf<CSoundAsset>(package, "hit.snd");
    ASSERT_NE(loadedSound, nullptr);
    EXPECT_EQ(loadedSound->getSampleInfo().frameCount, 3u);
    EXPECT_EQ(loadedSound->getSampleInfo().channels, 2);
    EXPECT_EQ(loadedSound->getSampleInfo().sampleRate, 22050);
    EXPECT_EQ(loadedSound->getSampleInfo().bitsPerSample, 16);
    ASSERT_EQ(loadedSound->getWaveDataSize(), sizeof(samples));
    EXPECT_EQ(0, std::memcmp(loadedSound->getWaveData(), samples, sizeof(samples)));

    // The runtime finds a loaded asset by the GUID it had in the builder, and an asset ref
    // resolves to that same object.
    EXPECT_EQ(runtime->findAsset(imageId), loadedImage);
    EXPECT_EQ(package->getAssetRef(2).get(runtime), loadedSound);
}

TEST_F(PackageTest, PlainNameGivesPlainFileName) {
    ASSERT_TRUE(saveSample("demo"));
    ASSERT_EQ(filesInFolder().size(), 1u);
    EXPECT_EQ(filesInFolder()[0].filename(), "demo.mpkg");
}

TEST_F(PackageTest, AnyNameSavesInsideTheSearchPathAndLoadsBack) {
    // Fourteen names covering separators, parent steps, an absolute path, dots, an empty name, an
    // inner zero byte and a 300-byte name; each must map to its own file.
    const std::string names[] = {"a/b",
                                 "../escape",
                                 "../../etc/passwd",
                                 "/tmp/absolute",
                                 "..",
                                 ".",
                                 "",
                                 ".hidden",
                                 "back\\slash",
                                 "projects/demo/demo.mproject",
                                 "name with spaces",
                                 "a_b", // must not collide with "a/b"
                                 std::string("nul\0byte", 8),
                                 std::string(300, 'x')};
    for (const std::string& name : names)
        ASSERT_TRUE(saveSample(CString(name.data(), name.size()))) << name;

    const auto files = filesInFolder();
    // One file per name shows that no two names, such as "a/b" and "a_b", ended up sharing a file
    // name.
    EXPECT_EQ(files.size(), std::size(names));
    for (const auto& file : files) {
        EXPECT_EQ(file.parent_path(), folder.path());
        EXPECT_NE(file.filename().string()[0], '.') << file;
        // Even the 300-character name must yield a file name of at most 255 bytes.
        EXPECT_LE(file.filename().string().size(), 255u) << file;
    }
    // Checks every path the file system opened for writing, not just the files left behind, so a
    // write anywhere else would also fail the test.
    for (const std::string& path : environment.fileSystem.openedForWriting)
        EXPECT_EQ(std::filesystem::path(path).parent_path(), folder.path()) << path;

    manager->scanPackages();
    EXPECT_EQ(manager->getKnownPackageCount(), std::size(names));
    for (const std::string& name : names) {
        IPackage* package = manager->loadPackage(CString(name.data(), name.size()));
        ASSERT_NE(package, nullptr) << name;
        // Loading by the original name must give back the exact bytes, including the inner zero.
        EXPECT_EQ(package->getName().str(), name);
    }
    EXPECT_EQ(environment.logger.errorCount(), 0u);
}

TEST_F(PackageTest, SavingAnExistingNameReplacesIt) {
    ASSERT_TRUE(saveSample("demo", true, "first = 1"));
    ASSERT_TRUE(saveSample("demo", false, "second = 2"));
    EXPECT_EQ(filesInFolder().size(), 1u);
    IPackage* package = scanAndLoad("demo");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->getMetaData()->getCount(), 0u);
    auto* code = dynamic_cast<CCodeAsset*>(package->findAsset("main.lua"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(std::string(code->getCode(), code->getCodeSize()), "second = 2");
}

TEST_F(PackageTest, LoadFindsThePackageByItsStoredName) {
    ASSERT_TRUE(saveSample("projects/demo/demo.mproject"));
    // Whatever the file is called, the name inside it counts.
    const auto saved = filesInFolder().at(0);
    std::filesystem::rename(saved, folder.path() / "renamed.mpkg");
    IPackage* package = scanAndLoad("projects/demo/demo.mproject");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(manager->loadPackage("renamed"), nullptr);
    EXPECT_EQ(manager->loadPackage("nothing"), nullptr);
    EXPECT_EQ(environment.logger.errorCount(), 0u); // an unknown name is no error
}

TEST_F(PackageTest, EveryTruncationIsRejectedWithOneErrorLine) {
    ASSERT_TRUE(saveSample("demo"));
    const auto file = folder.path() / "demo.mpkg";
    const std::vector<char> whole = readBytes(file);
    ASSERT_GT(whole.size(), 100u);
    // Tries every prefix from 0 bytes up to one byte short; clearing the log each pass makes the
    // count cover this pass's scan and load together.
    for (size_t length = 0; length < whole.size(); ++length) {
        writeBytes(file, whole, length);
        environment.logger.lines.clear();
        EXPECT_EQ(scanAndLoad("demo"), nullptr) << length;
        ASSERT_EQ(environment.logger.errorCount(), 1u) << length;
        // The single error line must contain the file's full path.
        EXPECT_NE(environment.logger.lines[0].text.find(file.string()), std::string::npos)
            << environment.logger.lines[0].text;
    }
    // Writing the full length back shows the file itself is valid, so each failure above came from
    // truncation alone.
    writeBytes(file, whole, whole.size());
    EXPECT_NE(scanAndLoad("demo"), nullptr);
}

TEST_F(PackageTest, CorruptCountsAndLengthsAreRejected) {
    // "demo" without metadata: magic 8, version 4, name 4 + 4, metadata count
    // at 20, asset count at 24, first asset type at 28, its name length at 32,
    // name "main.lua" to 44, id to 60, payload length at 60.
    ASSERT_TRUE(saveSample("demo", false));
    const auto file = folder.path() / "demo.mpkg";
    const std::vector<char> whole = readBytes(file);
    struct Patch {
        size_t offset;
        uint32_t value;
        const char* what;
    } patches[] = {
        {0, 0x12345678u, "magic"},
        {8, 2, "version"},
        {12, 0xFFFFFFF0u, "name length"},
        {20, 0xFFFFFFFFu, "metadata count"},
        {24, 0xFFFFFFFFu, "asset count"},
        {24, 2, "asset count too small: trailing bytes"},
        {28, 99, "asset type"},
        {32, 0x7FFFFFFFu, "asset name length"},
        {60, 0xFFFFFFFFu, "payload length"},
        {60, 6, "payload shorter than the asset needs"},
    };
    // The count 2 is one below the three assets saveSample writes, leaving the third asset as
    // unread trailing bytes.
    for (const Patch& patch : patches) {
        // Each patch starts from a fresh copy, so one corruption never masks another.
        std::vector<char> bytes = whole;
        // Writes the value little-endian: 0xFFFFFFF0 at offset 12 becomes the bytes F0 FF FF FF.
        for (int i = 0; i < 4; ++i)
            bytes[patch.offset + i] = static_cast<char>(patch.value >> (8 * i));
        writeBytes(file, bytes, bytes.size());
        environment.logger.lines.clear();
        EXPECT_EQ(scanAndLoad("demo"), nullptr) << patch.what;
        EXPECT_EQ(environment.logger.errorCount(), 1u) << patch.what;
    }
}

TEST_F(PackageTest, BuilderLoadFindsTheSavedPackageButBringsNothingOfItBack) {
    ASSERT_TRUE(saveSample("demo"));
    manager->scanPackages();
    CPackageBuilder* builder = manager->createPackageBuilder("demo");
    // load succeeds because the scan found "demo", yet the builder starts empty, so saving
    // rewrites the package from only what is added afterwards.
    ASSERT_TRUE(builder->load());
    EXPECT_EQ(builder->getMetaData()->getCount(), 0u);
    EXPECT_EQ(builder->getAssetCount(), 0u);

    builder->createAsset<CCodeAsset>("main.lua")->setCodeBuffer("x = 1", 5);
    // The count stays at 1 and the saved code is "y = 2".
    auto* code = builder->createAsset<CCodeAsset>("main.lua"); // replaces the first
    code->setCodeBuffer("y = 2", 5);
    EXPECT_EQ(builder->getAssetCount(), 1u);
    // Removing the just-created asset brings the count back to 1, so the sound is absent from the
    // saved file.
    builder->removeAsset(builder->createAsset<CSoundAsset>("hit.snd")); // a failed import
    EXPECT_EQ(builder->getAssetCount(), 1u);
    ASSERT_TRUE(builder->save());
    manager->releasePackageBuilder(builder);

    IPackage* package = scanAndLoad("demo");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->getMetaData()->getCount(), 0u);
    ASSERT_EQ(package->getAssetCount(), 1u);
    auto* loaded = assetOf<CCodeAsset>(package, "main.lua");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(std::string(loaded->getCode(), loaded->getCodeSize()), "y = 2");
    // The image and sound of the first save are gone, since save wrote only the builder's current
    // contents.
    EXPECT_EQ(package->findAsset("player.tex"), nullptr);
    EXPECT_EQ(package->findAsset("hit.snd"), nullptr);
}

TEST_F(PackageTest, RebuildWithoutAMetaDataKeyDropsItFromThePackage) {
    // Each build rescans, loads into a fresh builder and sets the given keys to 1, 2 and so on;
    // because load brings nothing back, a key left out of the list vanishes.
    auto build = [&](std::initializer_list<const char*> keys) {
        manager->scanPackages();
        CPackageBuilder* builder = manager->createPackageBuilder("demo");
        builder->load();
        long long value = 0;
        for (const char* key : keys)
            builder->getMetaData()->setValue(key, CVariant(++value));
        const bool saved = builder->save();
        manager->releasePackageBuilder(builder);
        return saved;
    };
    ASSERT_TRUE(build({"a", "b"}));
    ASSERT_TRUE(build({"a"}));
    IPackage* package = scanAndLoad("demo");
    ASSERT_NE(package, nullptr);
    IMetaData* meta = package->getMetaData();
    ASSERT_EQ(meta->getCount(), 1u);
    EXPECT_STREQ(*meta->getKey(0), "a");
    // A missing key reads as a None value, not an error.
    EXPECT_EQ(meta->getValueByKey("b").type(), eVariantType_None);
}

TEST_F(PackageTest, BuilderLoadOfAnUnknownNameStartsEmpty) {
    CPackageBuilder* builder = manager->createPackageBuilder("fresh");
    // For an unknown name, load returns false without logging an error, and the builder stays
    // empty and usable.
    EXPECT_FALSE(builder->load());
    EXPECT_EQ(builder->getAssetCount(), 0u);
    EXPECT_EQ(builder->getMetaData()->getCount(), 0u);
    manager->releasePackageBuilder(builder);
    EXPECT_EQ(environment.logger.errorCount(), 0u);
}

// Assets whose payload cannot be streamed as measured.
class FailingSaveAsset : public CCodeAsset {
public:
    using CCodeAsset::CCodeAsset;
    bool save(IFileObject*) override { return false; }
};

class GrowingSaveAsset : public CCodeAsset {
public:
    using CCodeAsset::CCodeAsset;
    bool save(IFileObject* file) override {
        // Each call writes one more byte than the last (1, then 2, and so on), so a length
        // measured by one call never matches what the next call writes.
        const std::string bytes(++m_saves, 'x');
        return file->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

private:
    int m_saves = 0;
};

TEST_F(PackageTest, SaveFailsWithOneErrorLineWhenAnAssetPayloadCannotBeWritten) {
    struct Case {
        const char* what;
        // A captureless lambda converts to this plain function pointer, which lets each case add
        // its own asset type.
        IAsset* (*add)(CPackageBuilder*);
        const char* message;
    } cases[] = {
        {"save fails", [](CPackageBuilder* b) -> IAsset* { return b->createAsset<FailingSaveAsset>("a"); },
         "could not be written"},
        {"length differs from the measured one",
         [](CPackageBuilder* b) -> IAsset* { return b->createAsset<GrowingSaveAsset>("a"); },
         "changed while it was written"},
    };
    for (const Case& c : cases) {
        environment.logger.lines.clear();
        // A fresh builder for each case keeps the first case's failing asset out of the second
        // case.
        CPackageBuilder* builder = manager->createPackageBuilder("demo");
        c.add(builder);
        EXPECT_FALSE(builder->save()) << c.what;
        manager->releasePackageBuilder(builder);
        ASSERT_EQ(environment.logger.errorCount(), 1u) << c.what;
        EXPECT_NE(environment.logger.lines[0].text.find(c.message), std::string::npos)
            << environment.logger.lines[0].text;
    }
}

TEST_F(PackageTest, ScanSkipsFilesOfOtherEndingsAndReportsForeignPackageFiles) {
    ASSERT_TRUE(saveSample("demo"));
    // notes.txt is skipped by its ending without any log line; foreign.mpkg has the package ending
    // but holds 64 'z' bytes, so it is reported.
    writeBytes(folder.path() / "notes.txt", std::vector<char>(10, 'a'), 10);
    writeBytes(folder.path() / "foreign.mpkg", std::vector<char>(64, 'z'), 64);
    environment.logger.lines.clear();
    // One unreadable package file still lets the scan succeed and keep the good package.
    EXPECT_TRUE(manager->scanPackages());
    EXPECT_EQ(manager->getKnownPackageCount(), 1u);
    EXPECT_STREQ(*manager->getKnownPackageName(0), "demo");
    ASSERT_EQ(environment.logger.errorCount(), 1u);
    EXPECT_NE(environment.logger.lines[0].text.find("foreign.mpkg"), std::string::npos);
}

TEST(MetaDataTest, SetValueReplacesInPlaceAndKeepsInsertionOrder) {
    IRuntime* runtime = nullptr;
    ASSERT_TRUE(create(&runtime));
    // Metadata is created from a runtime that was never initialised, so no environment is needed
    // here.
    IMetaData* meta = runtime->createMetaData();
    meta->setValue("b", CVariant(1LL));
    meta->setValue("a", CVariant(2LL));
    // Setting "b" again replaces its value at index 0 instead of appending, so the count stays 2
    // and the order follows first insertion.
    meta->setValue("b", CVariant(CString("three")));
    ASSERT_EQ(meta->getCount(), 2u);
    EXPECT_STREQ(*meta->getKey(0), "b");
    EXPECT_EQ(meta->getValue(0), CVariant(CString("three")));
    // Index 2 is out of range: the key is empty and the value is None.
    EXPECT_STREQ(*meta->getKey(2), "");
    EXPECT_EQ(meta->getValue(2).type(), eVariantType_None);
    EXPECT_EQ(meta->getValueByKey("missing").type(), eVariantType_None);
    runtime->releaseMetaData(meta);
    destroy(runtime);
}

TEST_F(PackageTest, MetaDataCountOverTheLimitIsRefusedEvenWhenTheBytesAreThere) {
    // Tiny entries cost far more in memory than in the file.
    ASSERT_TRUE(saveSample("demo", false));
    const auto file = folder.path() / "demo.mpkg";
    std::vector<char> bytes = readBytes(file);
    bytes.resize(20); // magic, version, name "demo"
    // 65537 entries, each written as a length of 3, a 3-byte key and a None type byte: 8 bytes per
    // entry, 524296 bytes in all.
    const uint32_t count = (1u << 16) + 1;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>(count >> (8 * i)));
    for (uint32_t entry = 0; entry < count; ++entry) {
        // The key is the low three bytes of the entry index, so all 65537 keys differ.
        const char key[4] = {static_cast<char>(entry), static_cast<char>(entry >> 8),
                             static_cast<char>(entry >> 16), 0};
        const char record[] = {3, 0, 0, 0, key[0], key[1], key[2], static_cast<char>(eVariantType_None)};
        bytes.insert(bytes.end(), record, record + sizeof(record));
    }
    // An asset count of zero makes the rest of the file well formed, so the refusal can come only
    // from the metadata count.
    bytes.insert(bytes.end(), 4, 0); // no assets
    writeBytes(file, bytes, bytes.size());
    EXPECT_EQ(scanAndLoad("demo"), nullptr);
    ASSERT_EQ(environment.logger.errorCount(), 1u);
    EXPECT_NE(environment.logger.lines[0].text.find("over the limit"), std::string::npos);
}

TEST_F(PackageTest, ErrorLinesStayOneLineWhateverTheNamesHold) {
    CPackageBuilder* builder = manager->createPackageBuilder("demo");
    // The asset name holds a newline and a carriage return, which the logged line must not carry
    // through.
    builder->createAsset<CCodeAsset>("evil\nname\r")->setCodeBuffer("x = 1", 5);
    ASSERT_TRUE(builder->save());
    manager->releasePackageBuilder(builder);
    const auto file = folder.path() / "demo.mpkg";
    const std::vector<char> whole = readBytes(file);
    // Dropping the last byte forces a load error whose line names the asset.
    writeBytes(file, whole, whole.size() - 1);
    EXPECT_EQ(scanAndLoad("demo"), nullptr);
    ASSERT_EQ(environment.logger.lines.size(), 1u);
    const std::string& line = environment.logger.lines[0].text;
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    // Each control character is expected as '?', so "evil\nname\r" appears as "evil?name?".
    EXPECT_NE(line.find("evil?name?"), std::string::npos) << line;
}
