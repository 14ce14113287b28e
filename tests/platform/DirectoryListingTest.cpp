/*
 * Checks platform::DirectoryListing against a tree built fresh in the temp folder for each test,
 * and that sleepMilliseconds waits at least as long as asked. A listing opens a folder plus
 * wildcard pattern and yields entries one by one through next until it returns false. The list
 * helper collects them into a sorted map, so the checks ignore the order the platform returns.
 */
#include "platform/DirectoryListing.h"
#include "platform/Sleep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

class DirectoryListingTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the test so tests don't share one, and anything left from an
        // earlier run is removed first.
        m_root = fs::temp_directory_path() /
                 ("listing-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data" / "sub");
        fs::create_directories(m_root / "empty");
        touch("data/abc.txt");
        touch("data/abd.txt");
        touch("data/x[1].txt");
        touch("data/xy.txt");
        touch("data-sibling");
    }
    void TearDown() override { fs::remove_all(m_root); }

    void touch(const std::string& name) { std::ofstream(m_root / name) << "x"; }

    // name -> isDirectory for a pattern relative to the test folder; false
    // when the listing did not start.
    bool list(const std::string& pattern, std::map<std::string, bool>& entries) {
        platform::DirectoryListing listing;
        if (!listing.open((m_root / pattern).string()))
            return false;
        platform::DirectoryEntry entry;
        while (listing.next(entry))
            entries[entry.name] = entry.isDirectory;
        return true;
    }

    fs::path m_root;
};

TEST_F(DirectoryListingTest, FolderWithStarListsEverythingWithDotEntriesAndDirectoryFlags) {
    std::map<std::string, bool> entries;
    ASSERT_TRUE(list("data/*", entries));
    const std::map<std::string, bool> expected = {{".", true},        {"..", true},       {"sub", true},
                                                  {"abc.txt", false}, {"abd.txt", false}, {"x[1].txt", false},
                                                  {"xy.txt", false}};
    EXPECT_EQ(entries, expected);
}

TEST_F(DirectoryListingTest, PatternsSelectByWildcard) {
    struct Case {
        const char* pattern;
        bool starts;
        std::vector<std::string> names;
    };
    // Names come out of the map sorted, so each expected list is in sorted order.
    const Case cases[] = {
        {"data/ab*", true, {"abc.txt", "abd.txt"}},
        {"data/ab?.txt", true, {"abc.txt", "abd.txt"}},
        // Brackets are plain characters, not a character class.
        {"data/x[1]*", true, {"x[1].txt"}},
        {"data/x*", true, {"x[1].txt", "xy.txt"}},
        // Without a trailing separator the folder's name is a prefix beside it.
        {"data*", true, {"data", "data-sibling"}},
        {"empty/*", true, {".", ".."}},
        {"data/zzz*", false, {}},
        {"missing/*", false, {}},
    };
    for (const Case& c : cases) {
        std::map<std::string, bool> entries;
        // A pattern matching nothing fails to open, as does one in a missing folder.
        EXPECT_EQ(list(c.pattern, entries), c.starts) << c.pattern;
        std::vector<std::string> names;
        for (const auto& [name, isDirectory] : entries)
            names.push_back(name);
        EXPECT_EQ(names, c.names) << c.pattern;
    }
}

TEST(SleepTest, SleepsAtLeastTheGivenTime) {
    const auto start = std::chrono::steady_clock::now();
    platform::sleepMilliseconds(20);
    // steady_clock never goes back, so the difference is the real elapsed time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

} // namespace
