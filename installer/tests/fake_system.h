#pragma once
// The installer's system in memory: folders and files keyed by their
// upper-case path, shortcuts as small files that name their target, and the
// uninstall entries. A fault can be planted at the n-th change, or on a path.
#include "installer/system.h"

#include <map>
#include <set>
#include <string>

namespace installer::testing {

class FakeSystem final : public System {
  public:
    struct State {
        std::set<std::string> folders;
        std::map<std::string, std::string> files;
        std::map<std::string, std::vector<RegistryValue>> entries; // "machine\KEY"
        bool operator==(const State&) const = default;
    };

    FakeSystem();

    void addFolder(const std::string& path);
    void addFile(const std::string& path, const std::string& bytes);
    bool hasFile(const std::string& path) const;
    std::string file(const std::string& path) const;
    bool hasFolder(const std::string& path) const;
    const State& state() const { return state_; }
    // Paths of the files and folders below a folder, upper case.
    std::set<std::string> under(const std::string& dir) const;

    // The n-th change from now (1 the next) fails; 0 plants nothing.
    int failAt = 0;
    // Changes that touch these paths (upper case) fail.
    std::set<std::string> failOn;
    int changes = 0;

    bool exists(const std::string& path) override;
    bool isDirectory(const std::string& path) override;
    std::optional<std::string> readFile(const std::string& path) override;
    Failure makeDirectory(const std::string& path) override;
    Failure copyFile(const std::string& from, const std::string& to) override;
    Failure moveFile(const std::string& from, const std::string& to) override;
    Failure writeFile(const std::string& path, const std::string& bytes) override;
    Failure makeShortcut(const ShortcutFile& shortcut) override;
    Failure removeFile(const std::string& path) override;
    Failure removeDirectory(const std::string& path) override;
    std::optional<std::vector<RegistryValue>> readUninstallEntry(Scope scope,
                                                                 const std::string& key) override;
    Failure writeUninstallEntry(Scope scope, const std::string& key,
                                const std::vector<RegistryValue>& values) override;
    Failure removeUninstallEntry(Scope scope, const std::string& key) override;

    static std::string key(const std::string& path);
    static std::string entryKey(Scope scope, const std::string& key);

  private:
    // Counts a change; answers the planted failure's text, if this one fails.
    Failure change(const std::string& path);
    bool parentIsFolder(const std::string& path) const;

    State state_;
};

} // namespace installer::testing
