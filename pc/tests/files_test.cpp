// The files the layer writes on the host: the path walked link by link, and a
// link planted in a shared folder refused by every writer.
#include "pc/pc.h"
#include "pc/src/files.h"
#include "pc/testing.h"
#include "pc/testkit/files.h"
#include "pc/testkit/planted_links.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using pc::testkit::readText;
using pc::testkit::TempDir;
using pc::testkit::writeText;

// Each case builds its links in a fresh folder, opens tmp/out for writing, and checks either the
// errno or the place where the bytes landed.
TEST(HostFiles, APathIsWalkedAsTheKernelWalksIt) {
    struct Case {
        const char* what;
        // Prepares tmp; the file written is tmp/out.
        std::function<void(const fs::path&)> setUp;
        int err;          // 0: written
        fs::path written; // where the bytes land, relative to tmp
    };
    const Case cases[] = {
        {"a new file", [](const fs::path&) {}, 0, "out"},
        {"a link into another folder",
         [](const fs::path& t) {
             // A relative target counts from the folder that holds the link, so this one leads to
             // tmp/real/log.
             fs::create_directory(t / "real");
             fs::create_symlink("real/log", t / "out");
         },
         0, "real/log"},
        {"a link through a linked folder and up out of it: the real parent",
         [](const fs::path& t) {
             // `dir` leads to real/inner, whose parent is real, so the bytes belong in real/log.
             // Folding "dir/.." away as text would put them in tmp/log instead.
             fs::create_directories(t / "real/inner");
             fs::create_directory_symlink(t / "real/inner", t / "dir");
             fs::create_symlink("dir/../log", t / "out");
         },
         0, "real/log"},
        {"a loop of links",
         [](const fs::path& t) {
             // out leads to b and b back to out, so the walk has to give up with ELOOP rather than
             // go round for ever.
             fs::create_symlink("b", t / "out");
             fs::create_symlink("out", t / "b");
         },
         ELOOP, ""},
        {"a link to a folder",
         [](const fs::path& t) { fs::create_directory_symlink(t, t / "out"); }, EISDIR, ""},
        {"a link into a folder that is not there",
         [](const fs::path& t) { fs::create_symlink("missing/log", t / "out"); }, ENOENT, ""},
        {"a link through a file",
         [](const fs::path& t) {
             writeText(t / "file", "");
             fs::create_symlink("file/log", t / "out");
         },
         ENOTDIR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        c.setUp(tmp.path);
        errno = 0;
        const int fd = pc::openToWrite((tmp.path / "out").string(), O_WRONLY | O_CREAT);
        // errno counts only after a failure, and is read before any other call can change it.
        EXPECT_EQ(fd < 0 ? errno : 0, c.err);
        if (fd < 0) continue;
        EXPECT_EQ(::write(fd, "new", 3), 3);
        ::close(fd);
        EXPECT_EQ(readText(tmp.path / c.written), "new");
        // A link must still be a link afterwards: the file is written through it, not put in its
        // place.
        EXPECT_TRUE(c.written == "out" || fs::is_symlink(tmp.path / "out"));
    }
}

// For a pipe, the link under /proc/self/fd reads as something like "pipe:[123]", which is no path
// at all. Following its text would fail; only the kernel can open what it stands for.
TEST(HostFiles, ALinkOfProcReachesWhatAProcessHasOpen) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    for (const std::string folder : {"/proc/self/fd/", "/dev/fd/"}) {
        SCOPED_TRACE(folder);
        const std::string path = folder + std::to_string(ends[1]);
        const int fd = pc::openToWrite(path, O_WRONLY | O_CREAT | O_APPEND);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        EXPECT_EQ(::write(fd, "new", 3), 3);
        ::close(fd);
        // Three bytes are read into four zeroed ones, so the text is terminated. Each round
        // empties the pipe for the next folder.
        char got[4] = {};
        EXPECT_EQ(::read(ends[0], got, 3), 3);
        EXPECT_STREQ(got, "new");
        // A save cannot be put beside a pipe.
        std::string name;
        // Opening the folder around a path makes no sense for a pipe, which lies in none, hence
        // EINVAL.
        EXPECT_EQ(pc::openFolderOf(path, name), -1);
        EXPECT_EQ(errno, EINVAL);
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(HostFiles, EveryWriterRefusesALinkAnotherUserPlantedInASharedFolder) {
    if (!pc::testkit::canPlantLinks())
        GTEST_SKIP() << "Planting a link as a second user needs root: run the tests as root to "
                        "try it.";
    // `set` puts the path into the settings before the machine is made, and `write` then makes the
    // running machine write there.
    struct Writer {
        const char* what;
        std::function<void(pc::Settings&, const std::string&)> set;
        // Whether the writer said it wrote, when it says.
        std::function<std::optional<bool>(const std::string&)> write;
    };
    const Writer writers[] = {
        {"the printer", [](pc::Settings& s, const std::string& path) { s.printer = path; },
         [](const std::string&) -> std::optional<bool> {
             // True only when the byte was accepted and the job ended well; if the first fails,
             // the job is not ended here.
             return pc::printerPut('P') && pc::printerEndJob();
         }},
        {"the sound log", [](pc::Settings& s, const std::string& path) { s.soundLog = path; },
         [](const std::string&) -> std::optional<bool> {
             // A tone has to end before its length is known, so it is switched on, given 100 ms
             // and switched off. The speaker calls report nothing about the log, so only the
             // victim file can tell.
             pc::speakerOn(440);
             pc::testing::advanceMs(100);
             pc::speakerOff();
             return std::nullopt;
         }},
        {"the first-frame log",
         [](pc::Settings& s, const std::string& path) { s.firstFrameLog = path; },
         [](const std::string&) -> std::optional<bool> {
             pc::setVideoMode(pc::kVgaMode);
             pc::testing::presentNow();
             return std::nullopt;
         }},
        {"a snapshot", [](pc::Settings&, const std::string&) {},
         [](const std::string& path) -> std::optional<bool> {
             // A snapshot takes its path directly, so its `set` does nothing; the mode is set
             // first to give it a page to save.
             pc::setVideoMode(pc::kVgaMode);
             return pc::snapshot(path);
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        pc::testkit::checkPlantedLinks([&](const std::string& path) {
            // Settings and machine are made anew inside the callback, which runs as the case's
            // user, so files opened when the machine starts are opened with that user's rights
            // too.
            pc::Settings s = pc::testing::headlessSettings();
            w.set(s, path);
            pc::testing::HeadlessMachine m(s);
            // The answer is worked out first, then the machine ends, and only after that are the
            // victim and the links looked at.
            return w.write(path);
        });
    }
}

} // namespace
