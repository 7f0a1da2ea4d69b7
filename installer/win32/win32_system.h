/*
 * Declares the Windows implementation of the System interface, which keeps no state of its own:
 * each call opens what it needs and closes it before returning. Failures come back as values, an
 * empty Failure meaning success, while the two reading methods use nullopt for what could not be
 * read.
 */
#pragma once
// The installer's system on Windows, through the wide-character functions
// throughout, so that any name a user or folder has works.
#include "installer/system.h"

namespace installer::win32 {

class Win32System final : public System {
  public:
    bool exists(const std::string& path) override;
    bool isDirectory(const std::string& path) override;
    std::optional<std::string> readFile(const std::string& path) override;
    Failure makeDirectory(const std::string& path) override;
    Failure copyFile(const std::string& from, const std::string& to) override;
    Failure moveFile(const std::string& from, const std::string& to) override;
    // The file must not exist yet; an existing one is left as it is and reported as a failure.
    Failure writeFile(const std::string& path, const std::string& bytes) override;
    Failure makeShortcut(const ShortcutFile& shortcut) override;
    Failure removeFile(const std::string& path) override;
    Failure removeDirectory(const std::string& path) override;
    std::optional<std::vector<RegistryValue>> readUninstallEntry(Scope scope,
                                                                 const std::string& key) override;
    Failure writeUninstallEntry(Scope scope, const std::string& key,
                                const std::vector<RegistryValue>& values) override;
    Failure removeUninstallEntry(Scope scope, const std::string& key) override;
};

} // namespace installer::win32
