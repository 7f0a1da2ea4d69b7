/*
 * Checks how the game finds, saves and reads its files, mostly against a real file system. A save
 * takes three steps: dataDirectory picks a folder from the environment, prepareDataDirectory makes
 * it if it is the game's own, and replaceFile renames a finished temporary over the old file. The
 * save tests therefore look at what is left in the folder as well as at the bytes. The rest covers
 * bounded reading of regular files and the order in which resources are searched for.
 */
#include "game/files.h"
#include "temp_dir.h"

#include "pc/testkit/planted_links.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;

using testing::Bytes;
using testing::TempDir;

// A Getenv over a fixed map, so the process's own environment plays no part. An absent name gives
// nullptr, an empty value gives "", and the two can be told apart. The pointers lead into the
// closure's own map and last no longer than it does.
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
        // True where the folder is one the game picks for itself and may make; false for VELK's
        // and for the current directory.
        bool created;
    };
    // An empty VELK counts as unset, and a relative XDG_DATA_HOME is passed over in favour of
    // HOME. With nothing set, the current directory serves.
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
    // Neither a nor a/b exists yet, so preparing has to make the missing parents too.
    const DataDirectory d = dataDirectory(environment({{"XDG_DATA_HOME", tmp.path / "a/b"}}));
    EXPECT_FALSE(fs::exists(d.path));
    EXPECT_TRUE(prepareDataDirectory(d));
    EXPECT_TRUE(fs::is_directory(d.path));
    EXPECT_TRUE(prepareDataDirectory(d)); // again: already there
    // A directory named by VELK is the user's: never made.
    const DataDirectory velk{(tmp.path / "missing").string(), false};
    // True although nothing was made: leaving the user's folder alone is not a failure.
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
    // The second content is shorter on purpose. Overwriting in place without truncating would
    // leave 9, 9, 3, 4, 5, 6, 7, 8.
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
    // The iterator does not descend, so the one entry is "taken" itself. The first call must not
    // have made "no" either.
    EXPECT_EQ(entries, 1);
}

TEST(ReplaceFile, TheUsersFilesAreRespected) {
    const Bytes old = {1, 2, 3};
    const Bytes fresh = {7, 7};
    struct Case {
        const char* what;
        // Prepares tmp; the save goes to tmp/globrain.cfg.
        std::function<void(const fs::path&)> setUp;
        bool saved;
        // Left empty, and not looked at, when the save is refused.
        fs::path written; // where the new bytes land, relative to tmp
    };
    auto plain = [&](const fs::path& at) { testing::save(at, old); };
    const Case cases[] = {
        {"a new file", [](const fs::path&) {}, true, "globrain.cfg"},
        {"a link into another folder: the target is replaced there",
         [&](const fs::path& t) {
             fs::create_directory(t / "real");
             plain(t / "real/settings");
             fs::create_symlink("real/settings", t / "globrain.cfg");
         },
         true, "real/settings"},
        {"a link through a linked folder and up out of it",
         [&](const fs::path& t) {
             fs::create_directories(t / "real/inner");
             plain(t / "real/settings");
             // Here dir/.. is real, so the link ends at real/settings. Cancelling "dir/.." as text
             // would give tmp/settings and leave the real file old.
             fs::create_directory_symlink("real/inner", t / "dir");
             // The folder's parent is the real one's, as the kernel takes it.
             fs::create_symlink("./dir/../settings", t / "globrain.cfg");
         },
         true, "real/settings"},
        {"a link to a link to a file not made yet",
         [&](const fs::path& t) {
             // The first link is absolute, the second relative to its own folder. The save has to
             // follow both to a name that does not exist and create the file there.
             fs::create_symlink(t / "second", t / "globrain.cfg");
             fs::create_symlink("made", t / "second");
         },
         true, "made"},
        {"a read-only file",
         [&](const fs::path& t) {
             plain(t / "globrain.cfg");
             // A rename needs write permission on the folder, not on the file it replaces, so the
             // refusal has to come from looking at the file's own permissions.
             fs::permissions(t / "globrain.cfg", fs::perms::owner_read | fs::perms::group_read);
         },
         false, ""},
        {"a read-only file behind a link",
         [&](const fs::path& t) {
             plain(t / "target");
             fs::permissions(t / "target", fs::perms::owner_read);
             fs::create_symlink("target", t / "globrain.cfg");
         },
         false, ""},
        {"a FIFO", [](const fs::path& t) { ::mkfifo((t / "globrain.cfg").c_str(), 0644); }, false,
         ""},
        {"a loop of links",
         [](const fs::path& t) {
             fs::create_symlink("b", t / "globrain.cfg");
             fs::create_symlink("globrain.cfg", t / "b");
         },
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        c.setUp(tmp.path);
        // Taken with symlink_status, which describes a link itself and not its target. A link
        // replaced by a regular file would show up as a changed type.
        std::map<std::string, fs::file_type> before;
        for (const auto& e : fs::recursive_directory_iterator(tmp.path))
            before[e.path().string()] = e.symlink_status().type();
        EXPECT_EQ(replaceFile((tmp.path / "globrain.cfg").string(), fresh), c.saved);
        if (c.saved) {
            EXPECT_EQ(testing::load(tmp.path / c.written), fresh);
        }
        // Links stay links, refused files stay as they were, and no
        // temporary is left anywhere.
        for (const auto& [path, type] : before) {
            EXPECT_EQ(fs::symlink_status(path).type(), type) << path;
            // The regular files in the refused cases were all written by plain, so old is what
            // each must still hold.
            if (!c.saved && type == fs::file_type::regular) {
                EXPECT_EQ(testing::load(path), old);
            }
        }
        // Recursive, because a save through a link may put its temporary in the target's folder,
        // such as real.
        for (const auto& e : fs::recursive_directory_iterator(tmp.path))
            EXPECT_EQ(e.path().string().find(kSavingMark), std::string::npos) << e.path();
    }
}

TEST(ReplaceFile, RefusesALinkAnotherUserPlantedInASharedFolder) {
    if (!pc::testkit::canPlantLinks())
        GTEST_SKIP() << "Planting a link as a second user needs root: run the tests as root to "
                        "try it.";
    const Bytes fresh = {4, 5, 6, 7, 8, 9, 10, 11};
    pc::testkit::checkPlantedLinks(
        [&](const std::string& path) { return replaceFile(path, fresh); });
}

TEST(ReplaceFile, KeepsTheModeOfTheFileItReplaces) {
    TempDir tmp;
    const std::string path = tmp.path / "GLOBRAIN.RES";
    testing::save(path, {1});
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(replaceFile(path, Bytes{2}));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A leftover is removed only if it is a regular file named after the file being saved, with the
// mark and exactly six characters, and nobody holds a lock on it. So a1B2c3 and zzzzzz go, while
// seven characters, none, or another file's name stay.
TEST(ReplaceFile, TemporariesOfAnInterruptedSaveGoAtTheNextSave) {
    TempDir tmp;
    const fs::path dir = tmp.path;
    // Left by a save that was cut short, and look-alikes that are not ours.
    for (const char* name :
         {"GLOBRAIN.RES.saving-a1B2c3", "GLOBRAIN.RES.saving-zzzzzz", "GLOBRAIN.RES.saving-toolong",
          "globrain.cfg.saving-a1B2c3", "GLOBRAIN.RES.saving-"})
        testing::save(dir / name, {9});
    // Six characters again, so only being a directory spares it.
    fs::create_directory(dir / "GLOBRAIN.RES.saving-dirdir");
    // One that another running save holds is left to it.
    testing::save(dir / "GLOBRAIN.RES.saving-inuse1", {9});
    const int held = ::open((dir / "GLOBRAIN.RES.saving-inuse1").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An flock lock belongs to the open file description, so it conflicts with a separate open
    // even in the same process. That lets the test stand in for another running save.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(replaceFile((dir / "GLOBRAIN.RES").string(), Bytes{1}));
    ::close(held);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left,
              (std::set<std::string>{"GLOBRAIN.RES", "GLOBRAIN.RES.saving-toolong",
                                     "globrain.cfg.saving-a1B2c3", "GLOBRAIN.RES.saving-",
                                     "GLOBRAIN.RES.saving-dirdir", "GLOBRAIN.RES.saving-inuse1"}));
}

TEST(FileSource, OnlyRegularFilesAreOpenedAndNeverWaitedOn) {
    TempDir tmp;
    ::mkfifo((tmp.path / "fifo").c_str(), 0644);
    fs::create_directory(tmp.path / "dir");
    testing::save(tmp.path / "file", {5, 6});
    fs::create_symlink("file", tmp.path / "link");
    // A FIFO nobody writes to would block an open for reading for ever.
    for (const char* name : {"fifo", "dir", "none", "/dev/null"}) {
        // /dev/null would open and read without trouble; it is refused for being a device.
        const std::string path = name[0] == '/' ? name : (tmp.path / name).string();
        EXPECT_FALSE(FileSource::open(path)) << name;
        EXPECT_FALSE(readFile(path, 100)) << name;
    }
    EXPECT_EQ(readFile((tmp.path / "link").string(), 100), (Bytes{5, 6}));
}

TEST(ReadFile, RefusesMissingAndOversizedFiles) {
    TempDir tmp;
    const std::string path = tmp.path / "f";
    std::ofstream(path) << "12345";
    // The limit is inclusive: five bytes pass at 5, and at 4 the file is refused, not cut short.
    EXPECT_EQ(readFile(path, 5)->size(), 5u);
    EXPECT_FALSE(readFile(path, 4));
    EXPECT_FALSE(readFile((tmp.path / "none").string(), 5));
}

TEST(FindResource, CurrentDirectoryFirstThenBesideTheProgramThenInstalledData) {
    TempDir cwd, prefix;
    // The current directory belongs to the whole process, so it is put back at the end. The checks
    // between are EXPECTs, which let a failing test still get there.
    const fs::path old = fs::current_path();
    fs::current_path(cwd.path);
    const fs::path program = prefix.path / "bin";
    fs::create_directories(program);
    fs::create_directories(prefix.path / "share" / "quintavera");
    // The copies are added from the last place searched to the first, so each new one must hide
    // those before it.
    std::ofstream(prefix.path / "share" / "quintavera" / "globrain.dat") << "i";
    EXPECT_EQ(findResource("globrain.dat", program),
              (program / "../share/quintavera/globrain.dat").string());
    std::ofstream(program / "globrain.dat") << "p";
    EXPECT_EQ(findResource("globrain.dat", program), (program / "globrain.dat").string());
    std::ofstream(cwd.path / "globrain.dat") << "c";
    // A hit in the current directory comes back as the bare name, with no folder in front.
    EXPECT_EQ(findResource("globrain.dat", program), "globrain.dat");
    EXPECT_EQ(findResource("GLOBRAIN.prm", program), "");
    EXPECT_EQ(findResource("GLOBRAIN.prm", ""), "");
    fs::current_path(old);
}

TEST(ProgramDirectory, IsTheDirectoryOfTheRunningExecutable) {
    // With nullptr there is no path to go by, so the answer must come from the running process.
    // The check relies on the test executable being called game_tests.
    const std::string dir = programDirectory(nullptr);
    EXPECT_TRUE(fs::exists(fs::path(dir) / "game_tests"));
}

} // namespace
} // namespace game
