/*
 * Writes the uninstaller's list as text, reads it back with checks, and carries it out.
 * formatRemovalList and parseRemovalList must agree on the words and the order within a line. The
 * parser accepts only paths that fit the allowed folders, and one bad line rejects the whole list,
 * so nothing is removed on half a list. removeAll works from the last entry to the first, which is
 * why a list has to name a folder before its contents.
 */
#include "installer/removal.h"

#include "installer/paths.h"

namespace installer {
namespace {

constexpr std::string_view kHeader = "; Removed by UNINSTAL.EXE /U, the last line first.";

// These words are the file format: parseRemovalList compares against the same ones.
const char* kindWord(Removal::Kind kind) {
    switch (kind) {
    case Removal::Kind::File:
        return "file";
    case Removal::Kind::Folder:
        return "folder";
    case Removal::Kind::Entry:
        return "entry";
    }
    return "";
}

// Inside the install folder (allowedDirs' first), or the folder itself or
// one of the folders made to hold it; inside the others, never one of them.
bool allowed(const Removal& removal, const std::vector<std::string>& allowedDirs) {
    for (std::size_t i = 0; i < allowedDirs.size(); ++i) {
        const std::string& dir = allowedDirs[i];
        bool folder = removal.kind == Removal::Kind::Folder;
        if (i == 0 && folder && paths::isInside(dir, removal.path)) {
            return paths::isInstallFolder(removal.path);
        }
        // The folder itself is excluded, so the Start menu's Programs folder cannot be listed,
        // while the product's folder below it can.
        if (paths::isInside(removal.path, dir) &&
            !paths::sameIgnoringCase(paths::trimmed(removal.path), paths::trimmed(dir))) {
            return true;
        }
    }
    return false;
}

} // namespace

// The path comes last on its line and unescaped, as it may hold blanks: "entry machine My Game" is
// split at the first two blanks only.
std::string formatRemovalList(const std::vector<Removal>& removals) {
    std::string text = std::string(kHeader) + "\r\n";
    for (const Removal& removal : removals) {
        text += kindWord(removal.kind);
        if (removal.kind == Removal::Kind::Entry) {
            text += removal.scope == Scope::Machine ? " machine" : " user";
        }
        text += " " + removal.path + "\r\n";
    }
    return text;
}

std::optional<std::vector<Removal>> parseRemovalList(std::string_view text,
                                                     const std::vector<std::string>& allowedDirs,
                                                     std::string& error) {
    std::vector<Removal> removals;
    int number = 0;
    while (!text.empty()) {
        // Blank lines and comments are counted too, so the number in a message matches the line in
        // an editor.
        ++number;
        std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        // A last line without a line end takes all the remaining text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        auto bad = [&](const std::string& why) {
            error = "UNINSTAL.LST line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::size_t space = line.find(' ');
        if (space == std::string::npos) return bad("not a line of the list");
        std::string word = line.substr(0, space);
        std::string rest = line.substr(space + 1);
        Removal removal;
        if (word == "entry") {
            std::size_t gap = rest.find(' ');
            std::string scope = rest.substr(0, gap);
            if (gap == std::string::npos || (scope != "machine" && scope != "user")) {
                return bad("an entry is machine or user, then its key");
            }
            removal.kind = Removal::Kind::Entry;
            removal.scope = scope == "machine" ? Scope::Machine : Scope::User;
            removal.path = rest.substr(gap + 1);
            // A key of its own below Uninstall, never a path to another.
            if (!paths::isSafeName(removal.path)) return bad("\"" + removal.path + "\" is no key");
        } else if (word == "file" || word == "folder") {
            removal.kind = word == "file" ? Removal::Kind::File : Removal::Kind::Folder;
            removal.path = rest;
            // isSafeAbsolute has to agree as well, because allowed() compares names as they stand
            // and would take C:\GAME\..\OTHER to lie inside C:\GAME.
            if (!paths::isSafeAbsolute(rest) || !allowed(removal, allowedDirs)) {
                return bad("\"" + rest + "\" lies outside what was installed");
            }
        } else {
            return bad("not a line of the list");
        }
        removals.push_back(removal);
    }
    return removals;
}

// What is already gone is passed over without a failure, so a list can be run again after a
// partial removal. A failure is noted with its path and the rest is still tried.
std::vector<std::string> removeAll(System& system, const std::vector<Removal>& removals) {
    std::vector<std::string> left;
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) {
        const Removal& removal = *it;
        Failure failure;
        switch (removal.kind) {
        case Removal::Kind::File:
            if (system.exists(removal.path)) failure = system.removeFile(removal.path);
            break;
        case Removal::Kind::Folder:
            if (system.isDirectory(removal.path)) failure = system.removeDirectory(removal.path);
            break;
        case Removal::Kind::Entry:
            if (system.readUninstallEntry(removal.scope, removal.path)) {
                failure = system.removeUninstallEntry(removal.scope, removal.path);
            }
            break;
        }
        if (!failure.empty()) left.push_back(removal.path + ": " + failure);
    }
    return left;
}

} // namespace installer
