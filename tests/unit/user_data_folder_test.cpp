/*
 * Checks how the user data folder is named and made from a data home and a home directory, each
 * passed as a C string with nullptr for unset. userDataFolder only names the path.
 * makeUserDataFolder also creates it with its parents, returning an empty path when it can't. The
 * fixture gives each test a scratch folder under the system temp directory and removes it
 * afterwards.
 */
#include "app/user_data_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ondrel {
namespace {

// An absolute data home gets the program's folder name appended. An unset, empty or relative one
// falls back to home plus ".local/share". With no absolute home either, the result is empty.
TEST(UserDataFolder, FollowsTheBaseDirectoryRules) {
    const struct {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"data home given", "/srv/data", "/home/u", "/srv/data/ondrel"},
        {"data home with a trailing slash", "/srv/data/", "/home/u", "/srv/data/ondrel"},
        {"data home unset", nullptr, "/home/u", "/home/u/.local/share/ondrel"},
        {"data home empty", "", "/home/u", "/home/u/.local/share/ondrel"},
        {"data home relative is ignored", "data", "/home/u", "/home/u/.local/share/ondrel"},
        {"data home alone", "/srv/data", nullptr, "/srv/data/ondrel"},
        {"nothing given", nullptr, nullptr, ""},
        {"home empty", nullptr, "", ""},
        {"home relative", "", "u", ""},
    };
    // Both sides are lexically normalised, so a trailing slash in the data home makes no
    // difference.
    for (const auto& c : cases)
        EXPECT_EQ(userDataFolder(c.xdgDataHome, c.home).lexically_normal(),
                  std::filesystem::path(c.expected).lexically_normal())
            << c.name;
}

class MakeUserDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The run's random seed and the test's name keep runs and tests from sharing a scratch
        // folder; anything a former run left there is removed first.
        root_ = std::filesystem::temp_directory_path() /
                ("ondrel-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(MakeUserDataFolder, MakesTheMissingFolderWithItsParentsAndKeepsAnExistingOne) {
    const std::filesystem::path home = root_ / "home";
    // home doesn't exist yet, so every folder down to the data folder must be made.
    const std::filesystem::path made = makeUserDataFolder(nullptr, home.c_str());
    EXPECT_EQ(made, home / ".local/share/ondrel");
    EXPECT_TRUE(std::filesystem::is_directory(made));
    // A second start finds the engine files the first one left there.
    std::filesystem::create_directory(made / "conf");
    std::ofstream(made / "conf/site.EG") << "x";
    // A second call on the existing folder returns the same path and leaves its contents in place.
    EXPECT_EQ(makeUserDataFolder(nullptr, home.c_str()), made);
    EXPECT_TRUE(std::filesystem::exists(made / "conf/site.EG"));
}

TEST_F(MakeUserDataFolder, IsEmptyWhenTheFolderCannotBeNamedOrMade) {
    EXPECT_TRUE(makeUserDataFolder(nullptr, nullptr).empty());
    // A file where a parent folder should be.
    std::ofstream(root_ / "data") << "x";
    EXPECT_TRUE(makeUserDataFolder((root_ / "data").c_str(), nullptr).empty());
    std::filesystem::create_directory(root_ / "data2");
    // Here the data folder's own path is taken by a file.
    std::ofstream(root_ / "data2/ondrel") << "x";
    EXPECT_TRUE(makeUserDataFolder((root_ / "data2").c_str(), nullptr).empty());
}

}  // namespace
}  // namespace ondrel
