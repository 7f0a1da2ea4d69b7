/*
 * Reads the command line into an Invocation and picks out which of the launcher's copies may be
 * removed. parseInvocation first sorts all arguments into switches and plain ones and judges their
 * combination afterwards, so their order matters only among the plain ones. The first fault ends
 * it with a reason in error. The paths of the copies pass through it unchecked; launcherCopies is
 * the filter for them.
 */
#include "installer/invocation.h"

#include "installer/paths.h"

namespace installer {
namespace {

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           paths::sameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Takes 1 to 20 decimal digits, with no sign, blank or prefix. The value itself is not checked
// against a range.
bool isNumber(const std::string& text) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

} // namespace

std::optional<Invocation> parseInvocation(const std::vector<std::string>& args,
                                          std::string& error) {
    Invocation invocation;
    std::vector<std::string> plain;
    bool uninstall = false;
    bool clean = false;
    for (const std::string& arg : args) {
        // An empty argument counts as a plain one; testing for it first keeps arg[0] from being
        // read out of nothing.
        if (arg.empty() || arg[0] != '/') {
            plain.push_back(arg);
        } else if (paths::sameIgnoringCase(arg, "/S")) {
            invocation.silent = true;
        } else if (startsWithIgnoringCase(arg, "/D=")) {
            // What follows the three characters of the switch: /D=C:\GAME gives C:\GAME. An empty
            // folder, a relative one or a drive's root is refused.
            invocation.folder = arg.substr(3);
            if (!paths::isInstallFolder(invocation.folder)) {
                error = "/D= names no folder to install into: " + invocation.folder;
                return std::nullopt;
            }
        } else if (paths::sameIgnoringCase(arg, "/U")) {
            // Leaves uninstallDir empty, which is what distinguishes a plain /U from /U= with a
            // folder.
            uninstall = true;
        } else if (startsWithIgnoringCase(arg, "/U=")) {
            uninstall = true;
            invocation.uninstallDir = arg.substr(3);
            if (!paths::isInstallFolder(invocation.uninstallDir)) {
                error = "/U= names no installation: " + invocation.uninstallDir;
                return std::nullopt;
            }
        } else if (startsWithIgnoringCase(arg, "/W=")) {
            invocation.waitFor = arg.substr(3);
            if (!isNumber(invocation.waitFor)) {
                error = "/W= takes a handle's number";
                return std::nullopt;
            }
        } else if (paths::sameIgnoringCase(arg, "/CLEAN")) {
            clean = true;
        } else {
            error = "Unknown option " + arg;
            return std::nullopt;
        }
    }
    if (uninstall && clean) {
        error = "/U and /CLEAN do not go together";
        return std::nullopt;
    }
    if (clean) {
        invocation.mode = Invocation::Mode::Clean;
        invocation.files = plain;
        // The files can go only once the installer holding them has ended, so a handle to wait for
        // is required.
        if (invocation.waitFor.empty()) {
            error = "/CLEAN needs /W=";
            return std::nullopt;
        }
        return invocation;
    }
    if (uninstall) {
        invocation.mode = Invocation::Mode::Uninstall;
        if (!plain.empty()) {
            error = "/U takes no other arguments";
            return std::nullopt;
        }
        return invocation;
    }
    if (plain.empty()) return invocation;
    // Two plain arguments are the word and the disk's folder, four add both copies. Three are
    // refused, since the copies come as a pair. The word is compared with its case.
    if (plain[0] != "AEKDB" || (plain.size() != 2 && plain.size() != 4)) {
        error = "The installer is started by SETUP.EXE";
        return std::nullopt;
    }
    invocation.diskDir = plain[1];
    if (plain.size() == 4) {
        invocation.scriptCopy = plain[2];
        invocation.installerCopy = plain[3];
    }
    return invocation;
}

bool isLauncherCopyName(const std::string& name) {
    for (const char* base : {"SETUP.INF", "BINXZ.EXE"}) {
        std::string baseName = base;
        if (name.size() < baseName.size() || name.size() > baseName.size() + 3) continue;
        // Whatever the name has beyond the base must be digits in front: 12SETUP.INF has two and
        // passes, while 1234SETUP.INF is already too long above.
        std::size_t digits = name.size() - baseName.size();
        bool numbered = true;
        for (std::size_t i = 0; i < digits; ++i)
            numbered = numbered && name[i] >= '0' && name[i] <= '9';
        if (numbered && paths::sameIgnoringCase(name.substr(digits), baseName)) return true;
    }
    return false;
}

std::vector<std::string> launcherCopies(const std::string& windowsDir,
                                        const std::vector<std::string>& copies) {
    std::vector<std::string> removable;
    for (const std::string& copy : copies) {
        // The path check comes first so that the parent is compared on a path without "..". The
        // Windows folder is trimmed because parent() answers without a closing backslash. Copies
        // that do not pass are dropped without a message.
        if (paths::isSafeAbsolute(copy) && isLauncherCopyName(paths::fileName(copy)) &&
            paths::sameIgnoringCase(paths::parent(copy), paths::trimmed(windowsDir))) {
            removable.push_back(copy);
        }
    }
    return removable;
}

} // namespace installer
