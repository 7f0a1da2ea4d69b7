#include "game/files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;

using testing::TempDir;

Getenv environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

TEST(DataDirectory, VelkThenXdgThenHome) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* path;
        bool created;
    };
    const Case cases[] = {
        {{{"VELK", "/games/velk"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/games/velk", false},
        {{{"VELK", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/globrain", true},
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/h"}}, "/h/.local/share/globrain", true},
        {{{"HOME", "/h"}}, "/h/.local/share/globrain", true},
        {{}, ".", false},
    };
    for (const Case& c : cases) {
        const DataDirectory d = dataDirectory(environment(c.env));
        EXPECT_EQ(d.path, c.path);
        EXPECT_EQ(d.created, c.created) << c.path;
    }
    const DataDirectory velk = dataDirectory(environment({{"VELK", "/games/velk"}}));
    EXPECT_EQ(dataFile(velk, "globrain.cfg"), "/games/velk/globrain.cfg");
}

TEST(DataDirectory, TheGamesOwnDirectoryIsMadeWhenFirstNeeded) {
    TempDir tmp;
    const DataDirectory d = dataDirectory(environment({{"XDG_DATA_HOME", tmp.path / "a/b"}}));
    EXPECT_FALSE(fs::exists(d.path));
    EXPECT_TRUE(prepareDataDirectory(d));
    EXPECT_TRUE(fs::is_directory(d.path));
    EXPECT_TRUE(prepareDataDirectory(d)); // again: already there
    // A directory named by VELK is the user's: never made.
    const DataDirectory velk{(tmp.path / "missing").string(), false};
    EXPECT_TRUE(prepareDataDirectory(velk));
    EXPECT_FALSE(fs::exists(velk.path));
}

TEST(ReplaceFile, WritesANewFileOrReplacesTheOldOneWhole) {
    TempDir tmp;
    const std::string path = tmp.path / "globrain.cfg";
    const std::uint8_t first[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint8_t second[] = {9, 9};
    ASSERT_TRUE(replaceFile(path, first));
    EXPECT_EQ(readFile(path, 100), (std::vector<std::uint8_t>(first, first + 8)));
    ASSERT_TRUE(replaceFile(path, second));
    EXPECT_EQ(readFile(path, 100), (std::vector<std::uint8_t>(second, second + 2)));
    // Nothing but the file is left in the directory.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.path))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(ReplaceFile, AFailureLeavesTheOldFileAndNoLitter) {
    TempDir tmp;
    const std::uint8_t bytes[] = {1};
    EXPECT_FALSE(replaceFile((tmp.path / "no/such/dir/file").string(), bytes));
    // A directory in the way: the rename fails and the temporary goes.
    fs::create_directory(tmp.path / "taken");
    fs::create_directory(tmp.path / "taken" / "inner");
    EXPECT_FALSE(replaceFile((tmp.path / "taken").string(), bytes));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.path))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(ReadFile, RefusesMissingAndOversizedFiles) {
    TempDir tmp;
    const std::string path = tmp.path / "f";
    std::ofstream(path) << "12345";
    EXPECT_EQ(readFile(path, 5)->size(), 5u);
    EXPECT_FALSE(readFile(path, 4));
    EXPECT_FALSE(readFile((tmp.path / "none").string(), 5));
}

TEST(FindResource, CurrentDirectoryFirstThenBesideTheProgram) {
    TempDir cwd, program;
    const fs::path old = fs::current_path();
    fs::current_path(cwd.path);
    std::ofstream(program.path / "globrain.dat") << "p";
    EXPECT_EQ(findResource("globrain.dat", program.path), (program.path / "globrain.dat").string());
    std::ofstream(cwd.path / "globrain.dat") << "c";
    EXPECT_EQ(findResource("globrain.dat", program.path), "globrain.dat");
    EXPECT_EQ(findResource("GLOBRAIN.prm", program.path), "");
    EXPECT_EQ(findResource("GLOBRAIN.prm", ""), "");
    fs::current_path(old);
}

TEST(ProgramDirectory, IsTheDirectoryOfTheRunningExecutable) {
    const std::string dir = programDirectory(nullptr);
    EXPECT_TRUE(fs::exists(fs::path(dir) / "game_tests"));
}

} // namespace
} // namespace game
