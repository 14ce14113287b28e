/*
 * Tests how CProject::load reads a project document from JSON text fed through a MemoryFile.
 * `loadText` captures what load prints and replaces each line that begins with the JSON library's
 * exception prefix by `kLibraryError`, so expectations do not depend on the library's wording. The
 * tests cover which documents are accepted, what each prints, how numbers are typed, where the
 * project name comes from, how the texture, sound and script sections become asset entries, and
 * how duplicates are handled.
 */
#include "TestSupport.h"
#include "project/CProject.h"
#include "runtime/IAsset.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

// Every test project gets this path and folder; the name tests show the path is used as the name
// when no string name is given.
const Tavrix::CString kPath("projects/demo/demo.mproject");
const Tavrix::CString kFolder("projects/demo");

// Stands for a line holding the JSON library's own error text.
const std::string kLibraryError = "<json library error>";

struct LoadOutcome {
    bool loaded = false;
    std::vector<std::string> lines;
};

LoadOutcome loadText(CProject& project, const std::string& text) {
    MemoryFile file(text);
    testing::internal::CaptureStdout();
    LoadOutcome outcome;
    outcome.loaded = project.load(&file);
    outcome.lines = splitLines(testing::internal::GetCapturedStdout());
    for (std::string& line : outcome.lines) {
        // `rfind(prefix, 0) == 0` is a prefix test; only lines that begin with the library's
        // exception text are replaced.
        if (line.rfind("[json.exception.", 0) == 0)
            line = kLibraryError;
    }
    return outcome;
}

// A non-object root fails silently. Metadata values must be strings or numbers; anything else
// prints "FAILED TO READ METADATA: <key>" and fails, keeping the lines printed before it. Keys are
// visited in byte order ("B" before "a"), so in the failure case "a" prints, "b" fails and "c" is
// never reached. A null section or empty array is accepted, while a section of the wrong shape
// fails with the library's error.
TEST(ProjectLoadTest, AcceptsAndRejectsDocumentsWithTheirLines) {
    struct Case {
        const char* what;
        std::string json;
        bool loaded;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty object", "{}", true, {}},
        {"empty file", "", false, {kLibraryError}},
        {"malformed", "{\"meta\": {", false, {kLibraryError}},
        {"trailing garbage", "{} x", false, {kLibraryError}},
        {"root array", "[]", false, {}},
        {"root string", "\"text\"", false, {}},
        {"meta true", R"({"meta": {"flag": true}})", false, {"FAILED TO READ METADATA: flag"}},
        {"meta false", R"({"meta": {"flag": false}})", false, {"FAILED TO READ METADATA: flag"}},
        {"meta null", R"({"meta": {"flag": null}})", false, {"FAILED TO READ METADATA: flag"}},
        {"meta object", R"({"meta": {"flag": {}}})", false, {"FAILED TO READ METADATA: flag"}},
        {"meta array", R"({"meta": {"flag": [1]}})", false, {"FAILED TO READ METADATA: flag"}},
        {"meta lines before a failure stay",
         R"({"meta": {"c": 3, "b": true, "a": 1}})",
         false,
         {" -> a = 1", "FAILED TO READ METADATA: b"}},
        {"meta in key order",
         R"({"meta": {"b": "2", "a": "1", "B": "0"}})",
         true,
         {" -> B = 0", " -> a = 1", " -> b = 2"}},
        {"meta not an object", R"({"meta": "text"})", false, {kLibraryError}},
        {"meta empty array", R"({"meta": []})", true, {}},
        {"meta null section", R"({"meta": null})", true, {}},
        {"sounds empty array", R"({"sounds": []})", true, {}},
        {"sounds non-empty array", R"({"sounds": ["a.wav"]})", false, {kLibraryError}},
        {"textures number", R"({"textures": 5})", false, {kLibraryError}},
        {"scripts true", R"({"scripts": true})", false, {kLibraryError}},
        {"asset value number", R"({"textures": {"player": 5}})", false, {kLibraryError}},
        {"asset value null", R"({"scripts": {"main": null}})", false, {kLibraryError}},
        {"other members ignored", R"({"version": [1, 2], "meta": {"k": "v"}})", true, {" -> k = v"}},
    };
    for (const Case& c : cases) {
        // A fresh project per case keeps metadata from an earlier case from leaking into the next.
        CProject project(kPath, kFolder);
        const LoadOutcome outcome = loadText(project, c.json);
        EXPECT_EQ(outcome.loaded, c.loaded) << c.what;
        EXPECT_EQ(outcome.lines, c.lines) << c.what;
    }
}

// A null file and a file whose reads fail both make load return false without printing anything.
TEST(ProjectLoadTest, NullOrUnreadableFileFailsSilently) {
    class UnreadableFile : public MemoryFile {
    public:
        UnreadableFile() : MemoryFile("{}") {}
        // Every read fails, even though the document held ("{}") would otherwise load.
        bool read(void*, uint32_t) override { return false; }
    };
    CProject project(kPath, kFolder);
    UnreadableFile unreadable;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(project.load(nullptr));
    EXPECT_FALSE(project.load(&unreadable));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A number with no fractional part becomes an integer however it is spelled (3.0, 2e0), across the
// full signed 64-bit range. Anything outside that range or fractional becomes a float, and values
// beyond float range become infinity.
TEST(ProjectLoadTest, NumbersBecomeIntegersWhenWholeElseFloats) {
    struct Case {
        const char* json;
        Tavrix::EVariantType type;
        long long integer;
        float number;
    };
    const Case cases[] = {
        {"2", Tavrix::eVariantType_Integer, 2, 0},
        {"3.0", Tavrix::eVariantType_Integer, 3, 0},
        {"2e0", Tavrix::eVariantType_Integer, 2, 0},
        {"-7", Tavrix::eVariantType_Integer, -7, 0},
        {"9223372036854775807", Tavrix::eVariantType_Integer, 9223372036854775807LL, 0},
        {"-9223372036854775808", Tavrix::eVariantType_Integer, -9223372036854775807LL - 1, 0},
        {"3.25", Tavrix::eVariantType_Float, 0, 3.25f},
        {"-0.5", Tavrix::eVariantType_Float, 0, -0.5f},
        // Beyond the 64-bit range: a float, whatever the spelling.
        {"18446744073709551615", Tavrix::eVariantType_Float, 0, 18446744073709551615.0f},
        {"1e19", Tavrix::eVariantType_Float, 0, 1e19f},
        // Beyond the float range: infinity, not undefined behaviour.
        {"1e300", Tavrix::eVariantType_Float, 0, INFINITY},
        {"-1e300", Tavrix::eVariantType_Float, 0, -INFINITY},
    };
    for (const Case& c : cases) {
        CProject project(kPath, kFolder);
        // Each number is placed as the value of metadata key "v" inside an otherwise empty
        // document.
        ASSERT_TRUE(loadText(project, std::string(R"({"meta": {"v": )") + c.json + "}}").loaded) << c.json;
        const Tavrix::CVariant& value = project.getMetaData().at(Tavrix::CString("v"));
        EXPECT_EQ(value.type(), c.type) << c.json;
        if (c.type == Tavrix::eVariantType_Integer)
            EXPECT_EQ(value.getInteger(), c.integer) << c.json;
        else
            EXPECT_EQ(value.getFloat(), c.number) << c.json;
    }
}

// Only a string under the exact key "name" replaces the default name, which is the project path;
// numbers and "Name" leave the default, and an empty string is accepted as the name.
TEST(ProjectLoadTest, NameComesFromStringMetadataOnly) {
    struct Case {
        const char* json;
        const char* name;
    };
    const Case cases[] = {
        {"{}", "projects/demo/demo.mproject"},
        {R"({"meta": {"name": 5}})", "projects/demo/demo.mproject"},
        {R"({"meta": {"name": 2.5}})", "projects/demo/demo.mproject"},
        {R"({"meta": {"name": "5"}})", "5"},
        {R"({"meta": {"name": ""}})", ""},
        {R"({"meta": {"Name": "other"}})", "projects/demo/demo.mproject"},
    };
    for (const Case& c : cases) {
        CProject project(kPath, kFolder);
        ASSERT_TRUE(loadText(project, c.json).loaded) << c.json;
        EXPECT_EQ(project.getName().str(), c.name) << c.json;
    }
}

// Lists one type's entries as "name=file" in index order, checking along the way that each entry
// carries the type it was asked for.
std::vector<std::string> entries(const CProject& project, int32_t type) {
    std::vector<std::string> result;
    for (int32_t i = 0; i < project.getAssetCount(type); ++i) {
        const CProjectAsset asset = project.getAsset(type, i);
        EXPECT_EQ(asset.type, type);
        result.push_back(asset.name.str() + "=" + asset.file.str());
    }
    return result;
}

// "textures" map to image assets, "sounds" to sound assets and "scripts" to code assets. Entries
// and metadata lines both come out in key order, so "player" comes before "tiles" and "name"
// before "version".
TEST(ProjectLoadTest, LoadsTheDocumentedExample) {
    CProject project(kPath, kFolder);
    const LoadOutcome outcome = loadText(project, R"({
        "meta": {"version": 2, "name": "demo"},
        "textures": {"tiles": "gfx/tiles.png", "player": "gfx/player.png"},
        "sounds": {"jump": "sfx/jump.wav"},
        "scripts": {"main": "main.lua"}
    })");
    ASSERT_TRUE(outcome.loaded);
    EXPECT_EQ(outcome.lines, (std::vector<std::string>{" -> name = demo", " -> version = 2"}));
    EXPECT_EQ(project.getName().str(), "demo");
    EXPECT_EQ(project.getMetaData().size(), 2u);
    EXPECT_EQ(project.getMetaData().at(Tavrix::CString("version")).getInteger(), 2);
    EXPECT_EQ(entries(project, Tavrix::eAssetType_Image),
              (std::vector<std::string>{"player=gfx/player.png", "tiles=gfx/tiles.png"}));
    EXPECT_EQ(entries(project, Tavrix::eAssetType_Sound), (std::vector<std::string>{"jump=sfx/jump.wav"}));
    EXPECT_EQ(entries(project, Tavrix::eAssetType_Code), (std::vector<std::string>{"main=main.lua"}));
}

// Within a section, a file named twice keeps only the first key in sorted order ("a"), not the
// first in the text ("b"). Sections are independent, so the sounds section may list the same file
// again.
TEST(ProjectLoadTest, EachSectionListsAFileOnceFirstKeyWinning) {
    CProject project(kPath, kFolder);
    ASSERT_TRUE(loadText(project, R"({
        "textures": {"b": "same.png", "a": "same.png", "c": "other.png"},
        "sounds": {"a": "same.png"}
    })")
                    .loaded);
    EXPECT_EQ(entries(project, Tavrix::eAssetType_Image),
              (std::vector<std::string>{"a=same.png", "c=other.png"}));
    EXPECT_EQ(entries(project, Tavrix::eAssetType_Sound), (std::vector<std::string>{"a=same.png"}));
}

// Every setMetaData call prints its key and value, but a later call for a key already present
// leaves the stored value unchanged.
TEST(ProjectLoadTest, SetMetaDataKeepsTheFirstValueButPrintsEachCall) {
    CProject project(kPath, kFolder);
    testing::internal::CaptureStdout();
    project.setMetaData(Tavrix::CString("k"), Tavrix::CVariant(Tavrix::CString("first")));
    project.setMetaData(Tavrix::CString("k"), Tavrix::CVariant(7LL));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " -> k = first\n -> k = 7\n");
    EXPECT_EQ(project.getMetaData().at(Tavrix::CString("k")).toString().str(), "first");
}

} // namespace
