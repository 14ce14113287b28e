/*
 * Tests how CProjectManager::scanProjects discovers project files under a root folder inside a
 * temporary directory. `scan` builds a new manager on that root, captures the lines the scan
 * prints and collects the loaded projects' paths into a set, so the checks do not depend on scan
 * order. The tests build folder trees that mix valid, misplaced and broken project files, then
 * check which ones load and which blocks of lines report them.
 */
#include "TestSupport.h"
#include "project/CProjectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

class ProjectManagerTest : public testing::Test {
protected:
    // `m_root` is initialised from `m_folder`, which is declared first and so already exists.
    ProjectManagerTest() : m_folder("discovery"), m_root(m_folder / "projects") {}

    // Scans, returning the printed lines and the loaded projects' paths.
    std::vector<std::string> scan(std::set<std::string>& paths) {
        CProjectManager manager(std::make_shared<NativeEnv>(), Tavrix::CString(m_root.c_str()));
        std::vector<CProject> list;
        testing::internal::CaptureStdout();
        manager.scanProjects(list);
        const std::vector<std::string> lines = splitLines(testing::internal::GetCapturedStdout());
        for (const CProject& project : list)
            paths.insert(project.getPath().str());
        return lines;
    }

    std::string projectPath(const std::string& relative) const { return m_root + "/" + relative; }

    TempFolder m_folder;
    std::string m_root;
};

// True when `block` appears in `lines` as consecutive lines.
bool containsBlock(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
    // `std::search` finds `block` as a contiguous run; an empty block counts as found.
    return std::search(lines.begin(), lines.end(), block.begin(), block.end()) != lines.end();
}

// Only regular files ending in ".mproject" inside a direct subfolder of the root load. A file at
// the root, one two levels down, a directory with that suffix and a ".bak" file are all skipped,
// while a file named just ".mproject" and two files in one folder both load. The count of four
// announcements shows that skipped files print nothing.
TEST_F(ProjectManagerTest, FindsProjectFilesExactlyOneLevelDown) {
    m_folder.write("projects/loose.mproject", "{}");
    m_folder.write("projects/good/good.mproject", R"({"meta": {"name": "good"}})");
    m_folder.write("projects/good/deeper/deep.mproject", "{}");
    m_folder.write("projects/good/dir.mproject/inner.txt", "");
    m_folder.write("projects/good/good.mproject.bak", "{}");
    m_folder.write("projects/good/readme.txt", "");
    m_folder.write("projects/dotname/.mproject", "{}");
    m_folder.write("projects/two/a.mproject", "{}");
    m_folder.write("projects/two/b.mproject", "{}");

    std::set<std::string> paths;
    const std::vector<std::string> lines = scan(paths);
    EXPECT_EQ(paths,
              (std::set<std::string>{projectPath("good/good.mproject"), projectPath("dotname/.mproject"),
                                     projectPath("two/a.mproject"), projectPath("two/b.mproject")}));
    const std::string good = projectPath("good/good.mproject");
    EXPECT_TRUE(containsBlock(
        lines, {"PROJECT FILE: " + good, "OPEN: " + good, " -> name = good", " -loaded", "CLOSE: " + good}));
    const long announced = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("PROJECT FILE: ", 0) == 0;
    });
    EXPECT_EQ(announced, 4);
}

// Broken projects are reported and the scan continues. A project that fails to parse still prints
// OPEN and CLOSE around " -failed to load", while a dangling symlink is announced and then prints
// " -failed to open" with no OPEN. Only the valid project ends up in the list.
TEST_F(ProjectManagerTest, ReportsFilesThatFailAndGoesOn) {
    m_folder.write("projects/array/array.mproject", "[1, 2]");
    m_folder.write("projects/broken/broken.mproject", "{");
    m_folder.write("projects/badlist/badlist.mproject", R"({"meta": {"v": 1}, "sounds": ["a.wav"]})");
    m_folder.write("projects/fine/fine.mproject", "{}");
    std::filesystem::create_directories(m_root + "/dangling");
    std::filesystem::create_symlink(m_root + "/nowhere", m_root + "/dangling/gone.mproject");

    std::set<std::string> paths;
    const std::vector<std::string> lines = scan(paths);
    EXPECT_EQ(paths, (std::set<std::string>{projectPath("fine/fine.mproject")}));

    const std::string array = projectPath("array/array.mproject");
    EXPECT_TRUE(containsBlock(
        lines, {"PROJECT FILE: " + array, "OPEN: " + array, " -failed to load", "CLOSE: " + array}));
    const std::string gone = projectPath("dangling/gone.mproject");
    EXPECT_TRUE(containsBlock(lines, {"PROJECT FILE: " + gone, " -failed to open"}));

    const std::string badlist = projectPath("badlist/badlist.mproject");
    const auto start = std::find(lines.begin(), lines.end(), "PROJECT FILE: " + badlist);
    ASSERT_LE(std::distance(start, lines.end()), static_cast<long>(lines.size()));
    // If the announcement is missing, `start` is the end iterator and the distance is 0, so this
    // check stops the test before `start[1]` to `start[5]` are read.
    ASSERT_GE(std::distance(start, lines.end()), 6);
    EXPECT_EQ(start[1], "OPEN: " + badlist);
    // Metadata read before the bad "sounds" list is still printed, ahead of the library's type
    // error.
    EXPECT_EQ(start[2], " -> v = 1");
    EXPECT_EQ(start[3].rfind("[json.exception.type_error", 0), 0u) << start[3];
    EXPECT_EQ(start[4], " -failed to load");
    EXPECT_EQ(start[5], "CLOSE: " + badlist);
}

// A root that does not exist and an empty root both yield no projects and no output.
TEST_F(ProjectManagerTest, MissingOrEmptyRootFindsNothingSilently) {
    std::set<std::string> paths;
    EXPECT_EQ(scan(paths), std::vector<std::string>{});
    EXPECT_TRUE(paths.empty());

    std::filesystem::create_directories(m_root);
    EXPECT_EQ(scan(paths), std::vector<std::string>{});
    EXPECT_TRUE(paths.empty());
}

TEST_F(ProjectManagerTest, ScanAppendsToWhatTheListHolds) {
    m_folder.write("projects/one/one.mproject", "{}");
    CProjectManager manager(std::make_shared<NativeEnv>(), Tavrix::CString(m_root.c_str()));
    // The list already holds one entry; the scan must append after it rather than replace it.
    std::vector<CProject> list{CProject(Tavrix::CString("earlier"), Tavrix::CString("."))};
    testing::internal::CaptureStdout();
    manager.scanProjects(list);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getPath().str(), "earlier");
    EXPECT_EQ(list[1].getPath().str(), projectPath("one/one.mproject"));
}

} // namespace
