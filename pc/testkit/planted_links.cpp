/*
 * Checks which planted symbolic links a write by an unprivileged user follows. Each case gets
 * fresh folders and a victim file with known text, plants its links, runs the caller's write in a
 * child process and judges by the victim's content. The expected results follow the kernel's rule
 * for sticky, world-writable folders: a link there is followed only when it belongs to the
 * follower or to the folder's owner.
 */
#include "pc/testkit/planted_links.h"

#include "pc/testkit/files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pc::testkit {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUser = 61001, kOther = 61002, kRoot = 0;

void plant(uid_t owner, const fs::path& target, const fs::path& link) {
    // A symlink belongs to whoever creates it, so it is made under the owner's id.
    ASSERT_EQ(asUser(owner, [&] { return ::symlink(target.c_str(), link.c_str()); }), 0) << link;
}

struct Case {
    const char* what;
    mode_t sharedMode;
    uid_t sharedOwner;
    // Plants links; gives the path the user writes to.
    std::function<fs::path(const fs::path& shared, const fs::path& home)> setUp;
    bool followed;
};

std::function<fs::path(const fs::path&, const fs::path&)> fileLink(uid_t owner) {
    return [owner](const fs::path& shared, const fs::path& home) {
        plant(owner, home / "victim", shared / "out");
        return shared / "out";
    };
}

} // namespace

bool canPlantLinks() {
    return ::geteuid() == 0;
}

void checkPlantedLinks(const std::function<std::optional<bool>(const std::string& path)>& write) {
    const Case cases[] = {
        {"another user's link in a shared sticky folder", 01777, kRoot, fileLink(kOther), false},
        {"the user's own link there", 01777, kRoot, fileLink(kUser), true},
        {"the folder owner's link", 01777, kRoot, fileLink(kRoot), true},
        {"a link of the owner of a sticky folder of its own", 01777, kOther, fileLink(kOther),
         true},
        {"another user's link in a folder that is not sticky", 0777, kRoot, fileLink(kOther), true},
        {"a folder on the way is another user's link", 01777, kRoot,
         [](const fs::path& shared, const fs::path& home) {
             plant(kOther, home, shared / "data");
             return shared / "data/victim";
         },
         false},
        {"the user's own link leads to another user's", 01777, kRoot,
         [](const fs::path& shared, const fs::path& home) {
             // out leads to shared/planted and that to victim: the first hop is the user's own,
             // the second another user's in the sticky folder, so the write must not arrive.
             plant(kOther, home / "victim", shared / "planted");
             plant(kUser, shared / "planted", home / "out");
             return home / "out";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        // mkdtemp makes the folder 0700; the test users could not pass through it otherwise.
        ASSERT_EQ(::chmod(tmp.path.c_str(), 0755), 0);
        const fs::path shared = tmp.path / "shared", home = tmp.path / "home";
        fs::create_directory(shared);
        fs::create_directory(home);
        writeText(home / "victim", "old");
        ASSERT_EQ(::chown(shared.c_str(), c.sharedOwner, c.sharedOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.sharedMode), 0);
        for (const fs::path& mine : {home, home / "victim"})
            ASSERT_EQ(::chown(mine.c_str(), kUser, kUser), 0);
        const fs::path path = c.setUp(shared, home);
        constexpr int kNoWord = 2;
        // The answer comes back as an exit status: 0 refused, 1 written, 2 no answer. asUser's own
        // 99 or -1 matches none of these and fails the check.
        const int said = asUser(kUser, [&] {
            const std::optional<bool> written = write(path.string());
            return written ? *written : kNoWord;
        });
        EXPECT_TRUE(said == kNoWord || said == c.followed) << "said " << said;
        EXPECT_EQ(readText(home / "victim") != "old", c.followed);
        // Replacing the link with a plain file would also leave victim untouched; this tells that
        // from a refusal. For shared/data/victim the link is the parent.
        EXPECT_TRUE(fs::is_symlink(path) || fs::is_symlink(path.parent_path())) << path;
    }
}

} // namespace pc::testkit
