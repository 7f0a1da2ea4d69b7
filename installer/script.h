#pragma once
// SETUP.INF, the installer's script: what it copies from the disk and which
// Start-menu shortcuts it makes. The format is described in README.md.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace installer {

struct Shortcut {
    std::string name;   // the link's name in the Start menu's folder
    std::string target; // a file of the [Files] section
    bool operator==(const Shortcut&) const = default;
};

struct Script {
    std::string product;   // the window's title, the Start menu's folder, the uninstall entry
    std::string version;   // shown in the list of installed programs
    std::string publisher; // likewise
    std::string folder;    // the default folder's name under Program Files
    // Paths relative to the disk's root, installed at the same place below
    // the install folder.
    std::vector<std::string> files;
    std::vector<Shortcut> shortcuts;
};

struct ScriptError {
    int line = 0; // 0 when the error is the script's as a whole
    std::string message;
};

// The script, or nothing with the first error found.
std::optional<Script> parseScript(std::string_view text, ScriptError& error);

// "SETUP.INF line 4: ..." or "SETUP.INF: ...".
std::string describe(const ScriptError& error);

} // namespace installer
