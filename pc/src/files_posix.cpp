// The walk that follows a path's links one at a time, each checked, holding
// the folder reached open: a link planted after the check cannot redirect
// what comes after it.
#include "pc/src/files.h"

#include "pc/pc.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace pc {
namespace {

// Links followed on one path at most, as the kernel allows.
constexpr int kMaxLinks = 40;

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
        fd_ = fd;
    }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

#ifdef __EMSCRIPTEN__
// The browser's file system has one user and no links of anyone else's.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#endif

// Whether the folder is the kernel's view of the processes (/proc), whose
// links name what a process has open (a pipe, a terminal, a deleted file)
// rather than a path: only the kernel can follow them, and no one plants
// them.
bool inProc(int folder) {
#ifdef __linux__
    struct statfs fs;
    return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
#else
    (void)folder;
    return false;
#endif
}

bool mayFollow(const struct stat& link, const struct stat& folder, uid_t user) {
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == user || link.st_uid == folder.st_uid;
}

// Adds the parts of `text` to those still to walk, the next one last.
void pushParts(std::vector<std::string>& parts, std::string_view text) {
    std::vector<std::string> more;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t slash = std::min(text.find('/', at), text.size());
        if (slash > at) more.emplace_back(text.substr(at, slash - at));
        at = slash + 1;
    }
    parts.insert(parts.end(), more.rbegin(), more.rend());
}

// openFolderOf, and whether the name is a link of /proc that the kernel is to
// follow.
int walk(const std::string& path, std::string& name, bool& procLink) {
    procLink = false;
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    if (path.back() == '/') {
        errno = EISDIR; // a folder, never a file to write
        return -1;
    }
    std::vector<std::string> parts;
    pushParts(parts, path);
    Fd folder(::open(path[0] == '/' ? "/" : ".", kFolderFlags));
    if (folder.get() < 0) return -1;
    const uid_t user = ::geteuid();
    int hops = 0;
    while (!parts.empty()) {
        const std::string part = std::move(parts.back());
        parts.pop_back();
        const bool last = parts.empty();
        if (part == "." || part == "..") {
            if (last) {
                errno = EISDIR;
                return -1;
            }
            // The folder held is a real one, so its parent is the real parent.
            if (part == "..") {
                folder.reset(::openat(folder.get(), "..", kFolderFlags));
                if (folder.get() < 0) return -1;
            }
            continue;
        }
        struct stat st;
        if (::fstatat(folder.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last) return -1;
            name = part; // to be made
            return folder.release();
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat at;
            if (++hops > kMaxLinks) {
                errno = ELOOP;
                return -1;
            }
            if (::fstat(folder.get(), &at) != 0) return -1;
            if (!mayFollow(st, at, user)) {
                errno = EACCES;
                return -1;
            }
            if (inProc(folder.get())) {
                if (last) {
                    name = part;
                    procLink = true;
                    return folder.release();
                }
                folder.reset(::openat(folder.get(), part.c_str(), kFolderFlags));
                if (folder.get() < 0) return -1;
                continue;
            }
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(folder.get(), part.c_str(), target, sizeof target - 1);
            if (n < 0) return -1;
            if (n == 0) {
                errno = ENOENT;
                return -1;
            }
            const std::string_view to(target, static_cast<std::size_t>(n));
            if (last && to.back() == '/') {
                errno = EISDIR;
                return -1;
            }
            // A relative target is relative to the link's own folder.
            if (to[0] == '/') {
                folder.reset(::open("/", kFolderFlags));
                if (folder.get() < 0) return -1;
            }
            pushParts(parts, to);
            if (parts.empty()) { // the link names "/"
                errno = EISDIR;
                return -1;
            }
            continue;
        }
        if (last) {
            name = part;
            return folder.release();
        }
        const int next = ::openat(folder.get(), part.c_str(), kFolderFlags | O_NOFOLLOW);
        struct stat now;
        if (next >= 0 && ::fstat(next, &now) == 0 && S_ISDIR(now.st_mode)) {
            folder.reset(next);
            continue;
        }
        const int err = next >= 0 ? ENOTDIR : errno;
        if (next >= 0) ::close(next);
        // Put in its place since it was looked at: looked at again.
        if ((err == ELOOP || err == ENOTDIR) && ++hops <= kMaxLinks &&
            ::fstatat(folder.get(), part.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(now.st_mode)) {
            parts.push_back(part);
            continue;
        }
        errno = err;
        return -1;
    }
    errno = EISDIR; // nothing but "/"
    return -1;
}

} // namespace

int openFolderOf(const std::string& path, std::string& name) {
    bool procLink = false;
    const int folder = walk(path, name, procLink);
    if (folder >= 0 && procLink) {
        // What it names has no folder to write a file beside.
        ::close(folder);
        errno = EINVAL;
        return -1;
    }
    return folder;
}

int openToWrite(const std::string& path, int flags, unsigned mode) {
    // A link planted where the walk found none fails with ELOOP: walked again.
    for (int tries = 0; tries < kMaxLinks; ++tries) {
        std::string name;
        bool procLink = false;
        const Fd folder(walk(path, name, procLink));
        if (folder.get() < 0) return -1;
        const int fd =
            ::openat(folder.get(), name.c_str(), flags | (procLink ? 0 : O_NOFOLLOW) | O_CLOEXEC,
                     static_cast<mode_t>(mode));
        if (fd >= 0 || errno != ELOOP) return fd;
    }
    errno = ELOOP;
    return -1;
}

std::FILE* fopenToWrite(const std::string& path, const char* mode) {
    const int how = mode[0] == 'a' ? O_APPEND : O_TRUNC;
    const int fd = openToWrite(path, O_WRONLY | O_CREAT | how);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, mode);
    if (!f) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return f;
}

} // namespace pc
