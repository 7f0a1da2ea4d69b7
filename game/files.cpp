#include "game/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace game {
namespace {

bool isSet(const char* v) {
    return v && *v;
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

std::string dataFile(const DataDirectory& dir, const std::string& name) {
    return dir.path + "/" + name;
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

std::string findResource(const std::string& name, const std::string& programDir) {
    if (isFile(name)) return name;
    if (!programDir.empty()) {
        const std::string beside = programDir + "/" + name;
        if (isFile(beside)) return beside;
    }
    return "";
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t limit) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        if (bytes.size() + n > limit) return std::nullopt;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    if (std::ferror(f.get())) return std::nullopt;
    return bytes;
}

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace game
