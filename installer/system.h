#pragma once
// What the installer asks of the system: files and folders, shortcuts, and
// the entry in the list of installed programs. win32/ does it on Windows;
// the tests keep it in memory. Paths are UTF-8; each change answers an
// empty text when it was done, else the system's own words for why not.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace installer {

using Failure = std::string;

// Whose list of installed programs, and whose Start menu: the machine's,
// when the installer runs as an administrator, else the user's.
enum class Scope { Machine, User };

struct RegistryValue {
    std::string name;
    std::string text; // a string value, unless isNumber
    std::uint32_t number = 0;
    bool isNumber = false;
    bool operator==(const RegistryValue&) const = default;
};

struct ShortcutFile {
    std::string link;        // the .lnk file made
    std::string target;      // the program it starts
    std::string workingDir;  // where it starts it
    std::string description; // its tip
};

class System {
  public:
    virtual ~System() = default;

    virtual bool exists(const std::string& path) = 0;
    virtual bool isDirectory(const std::string& path) = 0;
    virtual std::optional<std::string> readFile(const std::string& path) = 0;

    // None of these replaces what is already there.
    virtual Failure makeDirectory(const std::string& path) = 0;
    virtual Failure copyFile(const std::string& from, const std::string& to) = 0;
    virtual Failure moveFile(const std::string& from, const std::string& to) = 0;
    virtual Failure writeFile(const std::string& path, const std::string& bytes) = 0;
    virtual Failure makeShortcut(const ShortcutFile& shortcut) = 0;

    virtual Failure removeFile(const std::string& path) = 0;
    // Only an empty folder.
    virtual Failure removeDirectory(const std::string& path) = 0;

    // The entry of the list of installed programs: its values, or nothing
    // when there is none.
    virtual std::optional<std::vector<RegistryValue>>
    readUninstallEntry(Scope scope, const std::string& key) = 0;
    // Replaces the entry's values with these.
    virtual Failure writeUninstallEntry(Scope scope, const std::string& key,
                                        const std::vector<RegistryValue>& values) = 0;
    virtual Failure removeUninstallEntry(Scope scope, const std::string& key) = 0;
};

} // namespace installer
