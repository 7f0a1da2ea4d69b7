// The game's files on POSIX: the XDG data folder, the program found
// through /proc, descriptors opened without waiting, and a save that holds
// an flock on its temporary and follows symbolic links as the platform's
// walk allows (pc::openFolderOf).
#include "game/files.h"

#include "game/files_host.h"

#include "pc/pc.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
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

// A descriptor closed when it goes.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Temporaries of earlier saves of a file that were cut short (the program
// ended or the machine stopped between writing and renaming). A save in
// progress holds a lock on its temporary; those are left alone.
void removeLeftovers(int folder, const std::string& name) {
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::fdopendir(listed), ::closedir);
    if (!d) {
        ::close(listed);
        return;
    }
    const std::string prefix = name + kSavingMark;
    while (const dirent* e = ::readdir(d.get())) {
        const std::string entry = e->d_name;
        if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        const Fd fd(
            ::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0) continue;
        struct stat st;
        if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, entry.c_str(), 0);
    }
}

// A new temporary beside `name`, only ours: name + kSavingMark + six
// characters; its name in `temp`.
int makeTemporary(int folder, const std::string& name, std::string& temp) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
        temp = name + kSavingMark;
        for (int i = 0; i < 6; ++i)
            temp += kChars[random() % (sizeof kChars - 1)];
        const int fd = ::openat(folder, temp.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

bool replaceFile(const std::string& path, const std::function<bool(ByteSink&)>& write) {
    // The folder is held from here on: what is written and renamed stays in
    // the one that was checked.
    std::string name;
    const Fd folder(pc::openFolderOf(path, name));
    if (folder.get() < 0) return false;
    mode_t mode = 0644;
    struct stat st;
    if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // A read-only file is the user's wish; a FIFO or device is not ours.
        if (!S_ISREG(st.st_mode)) return false;
        if ((st.st_mode & 0222) == 0 || ::faccessat(folder.get(), name.c_str(), W_OK, 0) != 0)
            return false;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }
    removeLeftovers(folder.get(), name);
    std::string temp;
    const int fd = makeTemporary(folder.get(), name, temp);
    if (fd < 0) return false;
    // Held until the new file has its name, so that another save does not
    // take the temporary for a leftover.
    bool ok = ::flock(fd, LOCK_EX) == 0 && ::fchmod(fd, mode) == 0;
    FdSink sink(fd);
    ok = ok && write(sink) && ::fsync(fd) == 0;
    ok = ok && ::renameat(folder.get(), temp.c_str(), folder.get(), name.c_str()) == 0;
    if (!ok) ::unlinkat(folder.get(), temp.c_str(), 0);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

} // namespace game
