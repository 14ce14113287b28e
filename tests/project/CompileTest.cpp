/*
 * Compiles small projects written into a temporary folder and checks the package that
 * CProject::compile returns: its name, its metadata, the assets it holds and the lines compilation
 * prints. Each test writes asset files under projects/demo, loads a project from JSON held in
 * memory, and compiles it against a TestRuntime rooted in the same folder. Standard output is
 * captured around load and compile so their printing stays out of the test log. The file system's
 * OPEN, CLOSE and SEARCH lines are dropped, so only the compile's own lines are compared.
 */
#include "TestSupport.h"
#include "project/CProject.h"
#include "runtime/CAssetRef.h"
#include "runtime/IPackage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// TEST_DATA_DIR is joined to the path by string literal concatenation at compile time.
const std::string kImage = TEST_DATA_DIR "/project/rgba.png";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CompileTest : public testing::Test {
protected:
    // m_folder is declared before m_runtime, so it is built first and its path is ready when the
    // runtime is constructed.
    CompileTest() : m_folder("compile"), m_runtime(m_folder.path().string()) {}

    std::string projectFolder() const { return m_folder / "projects/demo"; }
    void writeAsset(const std::string& relative, const std::string& bytes) {
        m_folder.write("projects/demo/" + relative, bytes);
    }

    CProject loadProject(const std::string& json) {
        CProject project(Tavrix::CString((projectFolder() + "/demo.mproject").c_str()),
                         Tavrix::CString(projectFolder().c_str()));
        MemoryFile file(json);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(project.load(&file));
        // The captured output is read and discarded so it ends the capture without reaching the
        // log.
        testing::internal::GetCapturedStdout();
        return project;
    }

    // Compiles, keeping the compile's own lines (not the file system's).
    Tavrix::IPackage* compile(const CProject& project, std::vector<std::string>* lines = nullptr) {
        testing::internal::CaptureStdout();
        Tavrix::IPackage* package = project.compile(m_runtime.get());
        const std::vector<std::string> all = splitLines(testing::internal::GetCapturedStdout());
        if (lines) {
            for (const std::string& line : all) {
                // rfind from position 0 can only match at the start, so this is a prefix test.
                if (line.rfind("OPEN: ", 0) != 0 && line.rfind("CLOSE: ", 0) != 0 &&
                    line.rfind("SEARCH: ", 0) != 0)
                    lines->push_back(line);
            }
        }
        return package;
    }

    std::set<std::string> assetNames(Tavrix::IPackage* package) const {
        std::set<std::string> names;
        for (uint32_t i = 0; i < package->getAssetCount(); ++i) {
            // Each reference is resolved through the runtime. One that doesn't resolve fails the
            // test and is then skipped.
            Tavrix::IAsset* asset = package->getAssetRef(i).get(m_runtime.get());
            EXPECT_NE(asset, nullptr);
            if (asset)
                names.insert(asset->getName().str());
        }
        return names;
    }

    TempFolder m_folder;
    TestRuntime m_runtime;
};

TEST_F(CompileTest, CompilesTheExampleProjectInOrder) {
    writeAsset("gfx/player.png", readFile(kImage));
    writeAsset("gfx/tiles.png", readFile(kImage));
    writeAsset("main.lua", "return 1\n");
    const CProject project = loadProject(R"({
        "meta": {"name": "demo", "version": 2},
        "textures": {"tiles": "gfx/tiles.png", "player": "gfx/player.png"},
        "scripts": {"main": "main.lua"}
    })");

    std::vector<std::string> lines;
    Tavrix::IPackage* package = compile(project, &lines);
    ASSERT_NE(package, nullptr);
    const std::string folder = projectFolder();
    // The JSON lists tiles before player, yet player.png compiles first, and textures come before
    // scripts.
    EXPECT_EQ(lines, (std::vector<std::string>{"COMPILE: " + folder + "/gfx/player.png",
                                               "COMPILE: " + folder + "/gfx/tiles.png",
                                               "COMPILE: " + folder + "/main.lua"}));
    EXPECT_EQ(package->getName().str(), "demo");
    EXPECT_EQ(assetNames(package), (std::set<std::string>{"player.tex", "tiles.tex", "main.lua"}));
    Tavrix::IMetaData* meta = package->getMetaData();
    ASSERT_EQ(meta->getCount(), 2u);
    EXPECT_EQ(meta->getValueByKey(Tavrix::CString("name")).toString().str(), "demo");
    EXPECT_EQ(meta->getValueByKey(Tavrix::CString("version")).getInteger(), 2);
}

TEST_F(CompileTest, FailedAssetsAreReportedAndLeftOut) {
    writeAsset("good.png", readFile(kImage));
    // Cutting the image to 40 bytes leaves a file that exists but does not decode.
    writeAsset("corrupt.png", readFile(kImage).substr(0, 40));
    writeAsset("good.wav", makeWav({1, 2, 22050, 16}, std::string(400, '\0')));
    writeAsset("three.wav", makeWav({1, 3, 22050, 16}, std::string(600, '\0')));
    writeAsset("main.lua", "return 1\n");
    writeAsset("broken.lua", "if then\n");
    const CProject project = loadProject(R"({
        "meta": {"name": "mixed"},
        "textures": {"a": "good.png", "b": "missing.png", "c": "corrupt.png"},
        "sounds": {"a": "three.wav", "b": "good.wav"},
        "scripts": {"a": "broken.lua", "main": "main.lua"}
    })");

    std::vector<std::string> lines;
    Tavrix::IPackage* package = compile(project, &lines);
    ASSERT_NE(package, nullptr);
    const std::string folder = projectFolder();
    // Thirteen lines: ten fixed ones, then the runtime's syntax error, our error for broken.lua,
    // and main.lua's compile line.
    ASSERT_EQ(lines.size(), 13u) << testing::PrintToString(lines);
    const std::vector<std::string> expected = {
        "COMPILE: " + folder + "/good.png",
        "COMPILE: " + folder + "/missing.png",
        "ERROR: Failed to compile asset: missing.png",
        "COMPILE: " + folder + "/corrupt.png",
        "ERROR: Failed to compile asset: corrupt.png",
        "COMPILE: " + folder + "/three.wav",
        "Too many audio channels",
        "ERROR: Failed to compile asset: three.wav",
        "COMPILE: " + folder + "/good.wav",
        "COMPILE: " + folder + "/broken.lua",
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    // The runtime's own line on the syntax error, then ours.
    EXPECT_EQ(lines[10].rfind("[ERROR]: ", 0), 0u) << lines[10];
    EXPECT_EQ(lines[11], "ERROR: Failed to compile asset: broken.lua");
    EXPECT_EQ(lines[12], "COMPILE: " + folder + "/main.lua");
    // Of each group only the assets that compiled are kept: texture a, sound b and script main.
    EXPECT_EQ(assetNames(package), (std::set<std::string>{"a.tex", "b.snd", "main.lua"}));
}

TEST_F(CompileTest, RecompilingGivesNewIdsAndDropsAssetsThatNoLongerImport) {
    writeAsset("player.png", readFile(kImage));
    writeAsset("player.wav", makeWav({1, 1, 22050, 8}, std::string(100, '\x80')));
    const CProject project = loadProject(R"({
        "meta": {"name": "again"},
        "textures": {"player": "player.png"},
        "sounds": {"player": "player.wav"}
    })");

    Tavrix::IPackage* first = compile(project);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(assetNames(first), (std::set<std::string>{"player.tex", "player.snd"}));
    const Tavrix::CGUID firstImageId = first->findAsset(Tavrix::CString("player.tex"))->getUniqueID();

    Tavrix::IPackage* second = compile(project);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(assetNames(second), (std::set<std::string>{"player.tex", "player.snd"}));
    // The same input compiled again gets a fresh ID.
    EXPECT_NE(second->findAsset(Tavrix::CString("player.tex"))->getUniqueID(), firstImageId);

    // The saved package from before must not bring the old image back.
    writeAsset("player.png", "no longer an image");
    Tavrix::IPackage* third = compile(project);
    ASSERT_NE(third, nullptr);
    // The texture that no longer imports is gone from the third package, while the sound stays.
    EXPECT_EQ(assetNames(third), (std::set<std::string>{"player.snd"}));
}

TEST_F(CompileTest, ProjectWithoutNameOrAssetsStillCompiles) {
    const CProject project = loadProject(R"({"meta": {"version": 1.5}})");
    std::vector<std::string> lines;
    Tavrix::IPackage* package = compile(project, &lines);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{});
    // With no name in meta, the package takes the project file's path as its name.
    EXPECT_EQ(package->getName().str(), projectFolder() + "/demo.mproject");
    EXPECT_EQ(package->getAssetCount(), 0u);
    ASSERT_EQ(package->getMetaData()->getCount(), 1u);
    // The JSON number 1.5 is kept in the metadata as a float.
    EXPECT_EQ(package->getMetaData()->getValueByKey(Tavrix::CString("version")).getFloat(), 1.5f);
}

TEST_F(CompileTest, NullRuntimeGivesNoPackage) {
    const CProject project = loadProject("{}");
    // Without a runtime, compile returns no package.
    EXPECT_EQ(project.compile(nullptr), nullptr);
}

} // namespace
