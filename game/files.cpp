// The game's files, as every host has them: the data folder's files, the
// places of the resources, whole files read and the file replaced from
// bytes. The host's own parts are files_posix.cpp and files_win32.cpp.
#include "game/files.h"

#include "game/files_host.h"

#include <sys/stat.h>

namespace game {

bool isFile(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts; a failed lookup gives
    // false.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kPathSeparators);
    if (slash == std::string::npos) return ".";
    // For "/name" the slash is at 0 and the substring would be empty, so the root is named
    // outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kPathSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dataFile(const DataDirectory& dir, const std::string& name) {
    return dir.path + "/" + name;
}

std::vector<std::string> resourcePlaces(const std::string& name, const std::string& programDir) {
    std::vector<std::string> places{name};
    // With an empty folder the joined path would be "/" + name, a lookup in the root directory, so
    // both places are dropped.
    if (!programDir.empty()) {
        places.push_back(programDir + "/" + name);
        places.push_back(programDir + "/../share/quintavera/" + name);
    }
    return places;
}

std::string findResource(const std::string& name, const std::string& programDir) {
    for (const std::string& place : resourcePlaces(name, programDir))
        if (isFile(place)) return place;
    return "";
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t limit) {
    auto file = FileSource::open(path);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    while (const std::size_t n = file->read(buffer, sizeof buffer)) {
        // Checked before the block is added, so the result never outgrows limit: with a limit of
        // 100000, a first block of 65536 fits and a second of 34465 is refused.
        if (bytes.size() + n > limit) return std::nullopt;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The lambda converts to a std::function, not a span, so this calls the other overload and not
    // itself. It views the caller's bytes without copying them.
    return replaceFile(path,
                       [bytes](ByteSink& out) { return out.write(bytes.data(), bytes.size()); });
}

} // namespace game
