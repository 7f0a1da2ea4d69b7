/*
 * Keeps folders, files and uninstall entries in one State value, so that a test can copy it
 * beforehand and compare it afterwards. Paths pass through key first, which makes lookups ignore
 * ASCII case. The System calls that alter something first pass through change, which counts them
 * and may answer a planted failure before the state is touched. addFolder and addFile go round
 * that count, so a test can set its scene without using up the change it wants to fail.
 */
#include "installer/tests/fake_system.h"

#include "installer/paths.h"

namespace installer::testing {

// makeDirectory needs a parent that exists, so the drive's root has to be there from the start.
FakeSystem::FakeSystem() {
    addFolder("C:\\");
}

std::string FakeSystem::key(const std::string& path) {
    std::string out = paths::trimmed(path);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// The scope's prefix keeps the machine's and the user's entries of one name apart: Quintavera
// gives machine\QUINTAVERA or user\QUINTAVERA.
std::string FakeSystem::entryKey(Scope scope, const std::string& name) {
    return (scope == Scope::Machine ? "machine\\" : "user\\") + key(name);
}

void FakeSystem::addFolder(const std::string& path) {
    // Enters the folder and each one above it, until paths::parent answers an empty text.
    for (std::string dir = paths::trimmed(path); !dir.empty(); dir = paths::parent(dir))
        state_.folders.insert(key(dir));
}

void FakeSystem::addFile(const std::string& path, const std::string& bytes) {
    addFolder(paths::parent(path));
    state_.files[key(path)] = bytes;
}

bool FakeSystem::hasFile(const std::string& path) const {
    return state_.files.count(key(path)) != 0;
}

// A missing file and an empty one give the same answer; hasFile tells them apart.
std::string FakeSystem::file(const std::string& path) const {
    auto it = state_.files.find(key(path));
    return it == state_.files.end() ? std::string() : it->second;
}

bool FakeSystem::hasFolder(const std::string& path) const {
    return state_.folders.count(key(path)) != 0;
}

std::set<std::string> FakeSystem::under(const std::string& dir) const {
    std::set<std::string> found;
    std::string prefix = key(dir) + "\\";
    for (const std::string& folder : state_.folders) {
        if (folder.compare(0, prefix.size(), prefix) == 0) found.insert(folder);
    }
    for (const auto& [path, bytes] : state_.files) {
        if (path.compare(0, prefix.size(), prefix) == 0) found.insert(path);
    }
    return found;
}

Failure FakeSystem::change(const std::string& path) {
    // Attempts are counted, also those refused afterwards for another reason. failAt meets the
    // running total just once, so the changes after the planted failure go through again and a
    // rollback can do its work.
    ++changes;
    if (failAt != 0 && changes == failAt) return "planted failure";
    // For an uninstall entry the path is its entryKey, which key puts in upper case as a whole:
    // failOn needs MACHINE\QUINTAVERA, though the entry is stored under machine\QUINTAVERA.
    if (failOn.count(key(path)) != 0) return "access denied";
    return {};
}

bool FakeSystem::parentIsFolder(const std::string& path) const {
    return state_.folders.count(key(paths::parent(path))) != 0;
}

bool FakeSystem::exists(const std::string& path) {
    return hasFile(path) || hasFolder(path);
}

bool FakeSystem::isDirectory(const std::string& path) {
    return hasFolder(path);
}

std::optional<std::string> FakeSystem::readFile(const std::string& path) {
    if (!hasFile(path)) return std::nullopt;
    return file(path);
}

Failure FakeSystem::makeDirectory(const std::string& path) {
    if (Failure why = change(path); !why.empty()) return why;
    if (exists(path)) return "already exists";
    if (!parentIsFolder(path)) return "no such folder";
    state_.folders.insert(key(path));
    return {};
}

Failure FakeSystem::copyFile(const std::string& from, const std::string& to) {
    // A path in failOn blocks a copy as its destination, but a move as its source.
    if (Failure why = change(to); !why.empty()) return why;
    if (!hasFile(from)) return "file not found";
    if (exists(to)) return "already exists";
    if (!parentIsFolder(to)) return "no such folder";
    state_.files[key(to)] = file(from);
    return {};
}

Failure FakeSystem::moveFile(const std::string& from, const std::string& to) {
    if (Failure why = change(from); !why.empty()) return why;
    if (!hasFile(from)) return "file not found";
    if (exists(to)) return "already exists";
    // The bytes have to be read before the old name is erased. The two keys differ here, since a
    // destination that exists was refused above.
    state_.files[key(to)] = file(from);
    state_.files.erase(key(from));
    return {};
}

Failure FakeSystem::writeFile(const std::string& path, const std::string& bytes) {
    if (Failure why = change(path); !why.empty()) return why;
    if (exists(path)) return "already exists";
    if (!parentIsFolder(path)) return "no such folder";
    state_.files[key(path)] = bytes;
    return {};
}

Failure FakeSystem::makeShortcut(const ShortcutFile& shortcut) {
    // Goes through writeFile, so a shortcut counts as one change and is refused for the same
    // reasons as a file. Tests compare this text to see the target and the working folder.
    return writeFile(shortcut.link, "link to " + shortcut.target + " in " + shortcut.workingDir);
}

Failure FakeSystem::removeFile(const std::string& path) {
    if (Failure why = change(path); !why.empty()) return why;
    if (state_.files.erase(key(path)) == 0) return "file not found";
    return {};
}

Failure FakeSystem::removeDirectory(const std::string& path) {
    if (Failure why = change(path); !why.empty()) return why;
    if (!hasFolder(path)) return "no such folder";
    // Anything below the folder blocks it, so its contents have to be removed first, the deepest
    // before the rest.
    if (!under(path).empty()) return "the folder is not empty";
    state_.folders.erase(key(path));
    return {};
}

std::optional<std::vector<RegistryValue>> FakeSystem::readUninstallEntry(Scope scope,
                                                                         const std::string& name) {
    auto it = state_.entries.find(entryKey(scope, name));
    if (it == state_.entries.end()) return std::nullopt;
    return it->second;
}

Failure FakeSystem::writeUninstallEntry(Scope scope, const std::string& name,
                                        const std::vector<RegistryValue>& values) {
    if (Failure why = change(entryKey(scope, name)); !why.empty()) return why;
    // Unlike files and folders, an entry that exists is replaced as a whole.
    state_.entries[entryKey(scope, name)] = values;
    return {};
}

Failure FakeSystem::removeUninstallEntry(Scope scope, const std::string& name) {
    if (Failure why = change(entryKey(scope, name)); !why.empty()) return why;
    if (state_.entries.erase(entryKey(scope, name)) == 0) return "no such key";
    return {};
}

} // namespace installer::testing
