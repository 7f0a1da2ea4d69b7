#pragma once
// The uninstaller's list, UNINSTAL.LST in the install folder: everything an
// installation made, in the order it made it, removed again last first.
#include "installer/system.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace installer {

struct Removal {
    enum class Kind { File, Folder, Entry };
    Kind kind = Kind::File;
    std::string path;             // a file's or folder's full path, or the entry's key
    Scope scope = Scope::Machine; // whose entry
    bool operator==(const Removal&) const = default;
};

std::string formatRemovalList(const std::vector<Removal>& removals);

// The list, or nothing with the reason when a line is not one of ours or
// names a file or folder the uninstaller has no business with. allowedDirs
// holds the install folder first, whose contents may go, and it with the
// folders made to hold it; then the Start menus, whose contents only may go.
std::optional<std::vector<Removal>> parseRemovalList(std::string_view text,
                                                     const std::vector<std::string>& allowedDirs,
                                                     std::string& error);

// Removes what the list names, last first. A file or folder already gone is
// no error; a folder that still holds something of the user's stays. Answers
// what could not be removed, one line each.
std::vector<std::string> removeAll(System& system, const std::vector<Removal>& removals);

} // namespace installer
