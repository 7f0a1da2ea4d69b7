/*
 * Takes Windows paths apart and judges them as text alone, without asking the disk. The checks
 * build on each other: isSafeName judges one name, isSafeRelative each name of a path,
 * isSafeAbsolute adds the drive or share in front, and isInstallFolder also refuses the roots.
 * Folders are spelled without a closing backslash, except a drive's root, and trimmed() brings a
 * path to that form.
 */
#include "installer/paths.h"

#include <array>
#include <string_view>
#include <vector>

namespace installer::paths {
namespace {

// Changes ASCII letters only and does not depend on the locale; the bytes of other UTF-8
// characters pass unchanged.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Empty names are kept: A\\B gives "A", "" and "B", and a closing separator gives an empty last
// name. isSafeRelative relies on this to refuse doubled separators.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> names;
    std::string name;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    names.push_back(name);
    return names;
}

// Only the part before the first dot counts, so con.txt is a device as much as CON. The ports run
// from COM0 to COM9 and LPT0 to LPT9.
bool isDeviceName(const std::string& name) {
    std::string base;
    for (char c : name.substr(0, name.find('.')))
        base += upper(c);
    // Windows also cuts blanks before the extension when it looks for one.
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN",    "AUX",
                                                                 "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : kDevices) {
        if (base == device) return true;
    }
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '0' && base[3] <= '9';
}

// True for any path that begins with a drive letter and a colon, C:\GAME as well as C:\, so
// callers test the rest themselves.
bool isDriveRoot(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' && upper(path[0]) >= 'A' && upper(path[0]) <= 'Z';
}

} // namespace

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '\\') return dir + name;
    return dir + "\\" + name;
}

std::string trimmed(const std::string& path) {
    std::string out = path;
    while (out.size() > 1 && out.back() == '\\')
        out.pop_back();
    // C: alone means the current folder of that drive, so the root gets back the backslash the
    // loop took.
    if (out.size() == 2 && out[1] == ':') out += '\\';
    return out;
}

std::string parent(const std::string& path) {
    std::string whole = trimmed(path);
    std::size_t cut = whole.rfind('\\');
    if (cut == std::string::npos || (cut == 2 && whole[1] == ':' && whole.size() == 3)) return {};
    std::string dir = whole.substr(0, cut);
    if (dir.size() == 2 && dir[1] == ':') dir += '\\';
    return dir;
}

std::string fileName(const std::string& path) {
    std::string whole = trimmed(path);
    std::size_t cut = whole.rfind('\\');
    return cut == std::string::npos ? whole : whole.substr(cut + 1);
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

bool isSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Compared unsigned, as the bytes of UTF-8 characters from 0x80 up could be negative in a
        // plain char and pass for control characters.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
            return false;
        }
    }
    // Windows drops closing dots and blanks, so such a name would reach a different file than the
    // one checked.
    if (name.back() == '.' || name.back() == ' ') return false;
    return !isDeviceName(name);
}

bool isSafeRelative(const std::string& path) {
    if (path.empty()) return false;
    for (const std::string& name : split(path)) {
        if (!isSafeName(name)) return false;
    }
    return true;
}

bool isSafeAbsolute(const std::string& path) {
    std::string rest;
    if (isDriveRoot(path)) {
        if (path.size() == 2) return false;
        // C:GAME is relative to the drive's current folder and therefore not absolute.
        if (path[2] != '\\') return false;
        rest = path.substr(3);
    } else if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        // \\server\share at least; \\?\ and \\.\ lead to devices.
        std::vector<std::string> names = split(path.substr(2));
        if (names.size() < 2 || names[0] == "?" || names[0] == ".") return false;
        rest = path.substr(2);
    } else {
        return false;
    }
    if (rest.empty()) return true;
    // One closing backslash is allowed; left in place, it would give split() an empty last name.
    if (rest.back() == '\\') rest.pop_back();
    return rest.empty() || isSafeRelative(rest);
}

bool isInstallFolder(const std::string& path) {
    if (!isSafeAbsolute(path)) return false;
    std::string whole = trimmed(path);
    // A trimmed root is exactly the three characters of C:\, so anything longer lies below it.
    if (isDriveRoot(whole)) return whole.size() > 3;
    // A share's own root is \\server\share.
    return split(whole.substr(2)).size() > 2;
}

bool isInside(const std::string& path, const std::string& dir) {
    std::vector<std::string> inner = split(trimmed(path));
    std::vector<std::string> outer = split(trimmed(dir));
    if (!outer.empty() && outer.back().empty()) outer.pop_back();
    if (!inner.empty() && inner.back().empty()) inner.pop_back();
    if (outer.empty() || inner.size() < outer.size()) return false;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        if (!sameIgnoringCase(inner[i], outer[i])) return false;
    }
    return true;
}

} // namespace installer::paths
