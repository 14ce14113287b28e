/*
 * Tests FileSystem's open, close, read, write, seek and search against a fresh temporary directory
 * for each test. Output to stdout is captured around the calls to check the "OPEN:", "CLOSE:" and
 * "SEARCH:" lines the file system prints, and to check that failures print nothing. The cases
 * cover missing paths, embedded NULs, directories, truncation on write, short reads, seeks past
 * the end, the 32-bit size limit and the prefix and ending rules of search.
 */
#include "env/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Records every path search reports and returns true for each one.
class PathCollector : public Tavrix::IFileSearchCallback {
public:
    bool onFile(const Tavrix::CString& path) override {
        paths.push_back(path.str());
        return true;
    }
    std::vector<std::string> paths;
};

class FileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // The directory is named after the running test, so tests never share files; remove_all
        // first clears anything left by an earlier aborted run.
        m_root = fs::temp_directory_path() /
                 ("filesystem-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string path(const std::string& name) const { return (m_root / name).string(); }
    void writeFile(const std::string& name, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before the test opens it.
        std::ofstream(m_root / name, std::ios::binary) << bytes;
    }

    // Opens through the file system, capturing what it prints.
    Tavrix::IFileObject* open(const std::string& filePath, int write, std::string& printed) {
        testing::internal::CaptureStdout();
        Tavrix::IFileObject* file = m_fileSystem.open(Tavrix::CString(filePath.c_str()), write);
        printed = testing::internal::GetCapturedStdout();
        return file;
    }
    std::string close(Tavrix::IFileObject* file) {
        testing::internal::CaptureStdout();
        m_fileSystem.close(file);
        return testing::internal::GetCapturedStdout();
    }

    fs::path m_root;
    FileSystem m_fileSystem;
};

TEST_F(FileSystemTest, FailedOpenPrintsNothingAndTheNextOpenAnnouncesItself) {
    std::string printed;
    // Neither a missing file nor a missing parent folder opens, even in write mode, and neither
    // prints an OPEN line.
    EXPECT_EQ(open(path("missing.bin"), 0, printed), nullptr);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(open(path("no-such-folder/out.bin"), 1, printed), nullptr);
    EXPECT_EQ(printed, "");

    writeFile("present.bin", "abc");
    Tavrix::IFileObject* file = open(path("present.bin"), 0, printed);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(printed, "OPEN: " + path("present.bin") + "\n");
    EXPECT_EQ(close(file), "CLOSE: " + path("present.bin") + "\n");
    // Closing null is accepted and prints nothing.
    EXPECT_EQ(close(nullptr), "");
}

TEST_F(FileSystemTest, PathWithNulInsideOpensNothing) {
    writeFile("present.bin", "abc");
    // The explicit length keeps the NUL and the text after it inside the CString, so an open that
    // stopped at the NUL would reach present.bin.
    const std::string withNul = path("present.bin") + std::string("\0.other", 7);
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_fileSystem.open(Tavrix::CString(withNul.data(), withNul.size()), 0), nullptr);
    EXPECT_EQ(m_fileSystem.open(Tavrix::CString(withNul.data(), withNul.size()), 1), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The size is still 3, which shows the refused write-mode open did not truncate the file.
    EXPECT_EQ(fs::file_size(m_root / "present.bin"), 3u);
}

TEST_F(FileSystemTest, DirectoryIsNoFileToOpen) {
    fs::create_directories(m_root / "folder");
    std::string printed;
    EXPECT_EQ(open(path("folder"), 0, printed), nullptr);
    EXPECT_EQ(printed, "");
}

TEST_F(FileSystemTest, CloseNamesThePathAsItWasPassed) {
    writeFile("relative.bin", "x");
    // A path relative to the working directory is echoed back as given, not as an absolute path.
    const std::string relative = fs::relative(m_root / "relative.bin").string();
    std::string printed;
    Tavrix::IFileObject* file = open(relative, 0, printed);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(printed, "OPEN: " + relative + "\n");
    EXPECT_EQ(close(file), "CLOSE: " + relative + "\n");
}

TEST_F(FileSystemTest, WritingEmptiesTheFileAndReportsSizeZero) {
    writeFile("out.bin", "previous contents");
    std::string printed;
    Tavrix::IFileObject* file = open(path("out.bin"), 1, printed);
    ASSERT_NE(file, nullptr);
    // Write mode truncates the old contents.
    EXPECT_EQ(file->getSize(), 0);
    EXPECT_TRUE(file->write("new", 3));
    EXPECT_EQ(file->tell(), 3);
    // getSize still reports 0 after writing 3 bytes, so the size is the one taken at open, while
    // tell follows the writes.
    EXPECT_EQ(file->getSize(), 0);
    close(file);
    EXPECT_EQ(fs::file_size(m_root / "out.bin"), 3u);
}

TEST_F(FileSystemTest, ReadsWholeFileAndFailsPastTheEnd) {
    writeFile("data.bin", std::string("0123456789"));
    std::string printed;
    Tavrix::IFileObject* file = open(path("data.bin"), 0, printed);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getSize(), 10);

    char buffer[16] = {};
    EXPECT_TRUE(file->read(buffer, 10));
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    // Reading exactly to the end succeeds, and any read after that fails.
    EXPECT_FALSE(file->read(buffer, 1));

    // A short read keeps what arrived and moves past it.
    ASSERT_TRUE(file->seek(6));
    std::fill(std::begin(buffer), std::end(buffer), '-');
    // Eight bytes are asked for from offset 6 but only four exist, so the read fails yet keeps
    // those four bytes in the buffer.
    EXPECT_FALSE(file->read(buffer, 8));
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file->tell(), 10);

    // Past the end the seek works and the read does not.
    EXPECT_TRUE(file->seek(100));
    EXPECT_EQ(file->tell(), 100);
    EXPECT_FALSE(file->read(buffer, 1));
    // A negative offset is refused, while offset 100 on a 10-byte file is accepted.
    EXPECT_FALSE(file->seek(-1));
    close(file);
}

TEST_F(FileSystemTest, RefusesFilesTooLongForTheThirtyTwoBitSize) {
    struct Case {
        uintmax_t size;
        bool opens;
    };
    const Case cases[] = {
        {static_cast<uintmax_t>(std::numeric_limits<int32_t>::max()), true},
        {static_cast<uintmax_t>(std::numeric_limits<int32_t>::max()) + 1, false},
    };
    for (const Case& c : cases) {
        // Sparse: no disk space is used.
        writeFile("big.bin", "");
        fs::resize_file(m_root / "big.bin", c.size);
        std::string printed;
        Tavrix::IFileObject* file = open(path("big.bin"), 0, printed);
        EXPECT_EQ(file != nullptr, c.opens) << c.size;
        // An OPEN line is printed exactly when the open succeeds.
        EXPECT_EQ(printed.empty(), !c.opens);
        if (file) {
            EXPECT_EQ(file->getSize(), std::numeric_limits<int32_t>::max());
            close(file);
        }
    }
}

TEST_F(FileSystemTest, SearchReportsMatchingFilesOnly) {
    // sub.txt is a directory whose name ends in .txt, so it checks that directories are skipped
    // even when their names match.
    fs::create_directories(m_root / "data" / "sub.txt");
    fs::create_directories(m_root / "empty");
    writeFile("data/a.txt", "");
    writeFile("data/B.TXT", "");
    writeFile("data/c.mpkg", "");
    writeFile("data/A.MPKG", "");
    // deeper.txt lies one level down and is never expected, so search does not recurse.
    writeFile("data/sub.txt/deeper.txt", "");
    // database.txt shares the prefix "data", which the case without a trailing separator relies
    // on.
    writeFile("database.txt", "");

    struct Case {
        std::string folder;
        const char* ending;
        bool result;
        std::vector<std::string> files;
    };
    const std::string data = path("data/");
    const Case cases[] = {
        {data, nullptr, true, {data + "A.MPKG", data + "B.TXT", data + "a.txt", data + "c.mpkg"}},
        {data, "", true, {data + "A.MPKG", data + "B.TXT", data + "a.txt", data + "c.mpkg"}},
        // Endings compare with case; directories never count.
        {data, ".txt", true, {data + "a.txt"}},
        {data, ".mpkg", true, {data + "c.mpkg"}},
        {data, "a-much-longer-ending-than-any-path-in-this-folder-could-have-at-all.txt", true, {}},
        // Without a trailing separator: the entries beside it, by prefix,
        // each reported as a path to the file itself.
        {path("data"), nullptr, true, {path("database.txt")}},
        {path("empty/"), nullptr, true, {}},
        {path("missing/"), nullptr, false, {}},
        {path("nothing-starts-like-this"), nullptr, false, {}},
    };
    for (const Case& c : cases) {
        PathCollector collector;
        testing::internal::CaptureStdout();
        const bool result = m_fileSystem.search(&collector, c.folder.c_str(), c.ending);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.result) << c.folder;
        // Every case prints the SEARCH line with a trailing "*", including the searches that
        // return false.
        EXPECT_EQ(printed, "SEARCH: " + c.folder + "*\n");
        // Sorted because the order in which search reports files is not fixed.
        std::sort(collector.paths.begin(), collector.paths.end());
        EXPECT_EQ(collector.paths, c.files) << c.folder << " " << (c.ending ? c.ending : "(null)");
    }
}

} // namespace
