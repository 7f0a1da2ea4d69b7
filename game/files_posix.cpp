// The game's files on POSIX: the XDG data folder, the program found
// through /proc, descriptors opened without waiting, and a save that holds
// an flock on its temporary and follows symbolic links.
#include "game/files.h"

#include "game/files_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

bool isSet(const char* v) {
    return v && *v;
}

} // namespace

DataDirectory dataDirectory(const Getenv& getenv) {
    if (const char* velk = getenv("VELK"); isSet(velk)) return {velk, false};
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    if (const char* xdg = getenv("XDG_DATA_HOME"); isSet(xdg) && xdg[0] == '/')
        return {std::string(xdg) + "/globrain", true};
    if (const char* home = getenv("HOME"); isSet(home))
        return {std::string(home) + "/.local/share/globrain", true};
    return {".", false};
}

bool prepareDataDirectory(const DataDirectory& dir) {
    if (!dir.created) return true;
    // mkdir -p, one level at a time.
    for (std::size_t at = 1; at <= dir.path.size(); ++at) {
        if (at != dir.path.size() && dir.path[at] != '/') continue;
        const std::string part = dir.path.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(dir.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string programDirectory(const char* argv0) {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        buffer[n] = '\0';
        return parentOf(buffer);
    }
    if (argv0 && std::string(argv0).find('/') != std::string::npos) return parentOf(argv0);
    return "";
}

FileSource::~FileSource() {
    ::close(fd_);
}

std::unique_ptr<FileSource> FileSource::open(const std::string& path) {
    // Looked at before it is opened, and again after, in case it changed.
    if (!isFile(path)) return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileSource>(new FileSource(fd));
}

std::size_t FileSource::read(std::uint8_t* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd_, out + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; // the end, or an error, which ends the reading too
        done += static_cast<std::size_t>(got);
    }
    return done;
}

namespace {

class FdSink : public ByteSink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool write(const std::uint8_t* bytes, std::size_t n) override {
        while (n > 0) {
            const ssize_t done = ::write(fd_, bytes, n);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) return false;
            bytes += done;
            n -= static_cast<std::size_t>(done);
        }
        return true;
    }

  private:
    int fd_;
};

// The rule of the kernel's protected symbolic links (fs.protected_symlinks),
// kept here whatever the machine's setting: in a folder that is sticky and
// writable by everyone, a link is followed only when it belongs to the user
// or to the folder's owner. Anyone could have planted it there, to make the
// user's save overwrite a file of the user's own.
bool mayFollow(const struct stat& link, const struct stat& folder, uid_t user) {
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == user || link.st_uid == folder.st_uid;
}

std::string joined(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// The path with every symbolic link in it followed, folders as well as the
// file, each link checked by that rule; nothing for a link refused, a loop
// of links or a link that cannot be read. A link to a file that does not
// exist yet names that file. The path given back holds no link.
std::optional<std::string> followLinks(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // The parts still to walk, the next one last.
    std::vector<std::string> parts;
    auto push = [&](const std::string& text) {
        std::vector<std::string> more;
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t slash = std::min(text.find('/', at), text.size());
            if (slash > at) more.push_back(text.substr(at, slash - at));
            at = slash + 1;
        }
        parts.insert(parts.end(), more.rbegin(), more.rend());
    };
    push(path);
    std::string done = path[0] == '/' ? "/" : ".";
    const uid_t user = ::geteuid();
    int hops = 0;
    while (!parts.empty()) {
        const std::string part = parts.back();
        parts.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            // What is walked holds no link, so its parent is the real one.
            const std::string last = nameOf(done);
            done = done == "." || last == ".." ? joined(done, "..") : parentOf(done);
            continue;
        }
        const std::string next = joined(done, part);
        struct stat st;
        if (::lstat(next.c_str(), &st) != 0) {
            if (errno != ENOENT) return std::nullopt;
            done = next; // to be made; a missing folder fails the save later
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            done = next;
            continue;
        }
        struct stat folder;
        if (++hops > 40 || ::stat(done.c_str(), &folder) != 0 || !mayFollow(st, folder, user))
            return std::nullopt;
        char target[4096];
        const ssize_t n = ::readlink(next.c_str(), target, sizeof target - 1);
        if (n <= 0) return std::nullopt;
        target[n] = '\0';
        // A relative target is relative to the link's own folder.
        if (target[0] == '/') done = "/";
        push(target);
    }
    return done;
}

// Temporaries of earlier saves of a file that were cut short (the program
// ended or the machine stopped between writing and renaming). A save in
// progress holds a lock on its temporary; those are left alone.
void removeLeftovers(const std::string& dir, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
    if (!d) return;
    const std::string prefix = name + kSavingMark;
    while (const dirent* e = ::readdir(d.get())) {
        const std::string entry = e->d_name;
        if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = dir + "/" + entry;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace

bool replaceFile(const std::string& path, const std::function<bool(ByteSink&)>& write) {
    const std::optional<std::string> target = followLinks(path);
    if (!target) return false;
    mode_t mode = 0644;
    struct stat st;
    if (::stat(target->c_str(), &st) == 0) {
        // A read-only file is the user's wish; a FIFO or device is not ours.
        if (!S_ISREG(st.st_mode)) return false;
        if ((st.st_mode & 0222) == 0 || ::access(target->c_str(), W_OK) != 0) return false;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }
    removeLeftovers(parentOf(*target), nameOf(*target));
    std::string temp = *target + kSavingMark + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Held until the new file has its name, so that another save does not
    // take the temporary for a leftover.
    bool ok = ::flock(fd, LOCK_EX) == 0 && ::fchmod(fd, mode) == 0;
    FdSink sink(fd);
    ok = ok && write(sink) && ::fsync(fd) == 0;
    ok = ok && ::rename(temp.c_str(), target->c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    ok = ::close(fd) == 0 && ok;
    return ok;
}

} // namespace game
