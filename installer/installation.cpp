/*
 * Carries out an installation as named closures which the constructor queues and step() runs one
 * per call. The steps change the system through makeFolder, place and registerEntry, and these
 * append what they did to changes_. That journal is the shared state: writeRemovalList turns it
 * into the uninstaller's list, commit() uses it to delete the replaced files, and rollBack() walks
 * it backwards. The caller runs step() until it answers false, then asks finished() or failure();
 * step() undoes nothing itself, so after a failure or a Cancel the caller has to call rollBack().
 */
#include "installer/installation.h"

#include "installer/paths.h"

namespace installer {
namespace {

// The quotes keep a folder with blanks in its name together as one word of the command line.
// Nothing is escaped, so path must not hold a quote itself.
std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// A file can only be replaced by moving it aside: a running program may be
// renamed but not deleted.
constexpr int kBackupNames = 100;

} // namespace

// Only queues the steps; the system is first touched by step(). The closures run long after the
// loops here have ended, so they hold their strings by value. The script and the placement are
// copied, but system is kept by reference and must outlive this object.
Installation::Installation(System& system, const Script& script, const Placement& placement)
    : system_(system), script_(script), placement_(placement) {
    placement_.installDir = paths::trimmed(placement_.installDir);
    const std::string& dir = placement_.installDir;
    steps_.emplace_back("Making " + dir, [this, dir] { return makeFolder(dir); });
    for (const std::string& file : script_.files) {
        std::string from = paths::join(placement_.sourceDir, file);
        std::string to = paths::join(dir, file);
        steps_.emplace_back("Copying " + file, [this, from, to] {
            // A script's file may lie in a folder of its own, as DATA\A.DAT does. makeFolder
            // changes nothing and journals nothing when the folder is there already.
            Failure failure = makeFolder(paths::parent(to));
            if (!failure.empty()) return failure;
            return place(to, [this, from, to] {
                Failure why = system_.copyFile(from, to);
                return why.empty() ? why : "Cannot copy " + from + " to " + to + ": " + why;
            });
        });
    }
    std::string uninstaller = paths::join(dir, kUninstallerName);
    steps_.emplace_back("Copying the uninstaller", [this, uninstaller] {
        return place(uninstaller, [this, uninstaller] {
            Failure why = system_.copyFile(placement_.self, uninstaller);
            return why.empty() ? why : "Cannot copy the uninstaller to " + uninstaller + ": " + why;
        });
    });
    if (!script_.shortcuts.empty()) {
        std::string menu = menuFolder();
        steps_.emplace_back("Making " + menu, [this, menu] { return makeFolder(menu); });
    }
    for (const Shortcut& shortcut : script_.shortcuts) {
        // Started in the user's own folder, which Windows names when it
        // starts them: what the programs write to the current folder (a
        // printout) goes where the user may write, as the installation's
        // folder is the administrator's.
        ShortcutFile link{paths::join(menuFolder(), shortcut.name + ".lnk"),
                          paths::join(dir, shortcut.target), kUserFolder, shortcut.name};
        steps_.emplace_back("Making the shortcut " + shortcut.name, [this, link] {
            return place(link.link, [this, link] {
                Failure why = system_.makeShortcut(link);
                return why.empty() ? why : "Cannot make the shortcut " + link.link + ": " + why;
            });
        });
    }
    // The entry has to be registered before the list is written: the list is taken from the
    // journal, and an entry journalled later would be missing from it.
    steps_.emplace_back("Registering " + script_.product, [this] { return registerEntry(); });
    steps_.emplace_back("Writing the uninstaller's list", [this] { return writeRemovalList(); });
}

// False means either the end or a failure, which finished() and failure() tell apart. A failing
// step does not advance next_, so nextStep() still names it, and failure_ keeps further calls from
// running anything.
bool Installation::step() {
    if (!failure_.empty() || next_ == steps()) return false;
    Failure failure = steps_[static_cast<std::size_t>(next_)].second();
    if (!failure.empty()) {
        failure_ = failure;
        return false;
    }
    ++next_;
    // The last step commits in the same call, so there is no moment between the final change and
    // the commit at which a Cancel could come.
    if (next_ == steps()) {
        commit();
        return false;
    }
    return true;
}

// A reference is returned, so the empty answer after the last step needs a string that outlives
// the call.
const std::string& Installation::nextStep() const {
    static const std::string kNone;
    return next_ < steps() ? steps_[static_cast<std::size_t>(next_)].first : kNone;
}

std::string Installation::menuFolder() const {
    return paths::join(placement_.menuDir, script_.product);
}

std::string Installation::uninstallCommand() const {
    return quoted(paths::join(placement_.installDir, kUninstallerName)) + " /U";
}

// Climbs from path to the nearest thing that exists, then makes the missing folders from the
// outside in. With only C:\A there, C:\A\B\C collects C:\A\B\C and C:\A\B and makes them in the
// opposite order. Each is journalled as soon as it is made, so a failure half-way can still be
// undone. Folders that were there before stay out of the journal, and so rollBack() does not touch
// them.
Failure Installation::makeFolder(const std::string& path) {
    std::vector<std::string> missing;
    std::string dir = paths::trimmed(path);
    while (!dir.empty() && !system_.exists(dir)) {
        missing.push_back(dir);
        dir = paths::parent(dir);
    }
    if (!dir.empty() && !system_.isDirectory(dir)) return dir + " is a file, not a folder";
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        Failure why = system_.makeDirectory(*it);
        if (!why.empty()) return "Cannot make the folder " + *it + ": " + why;
        changes_.push_back({Change::Kind::MadeFolder, *it, {}, {}});
    }
    return {};
}

// The move aside is journalled before make runs, so that rollBack() can bring the old file back
// when make fails. The new file is journalled after it, and undoing in reverse thus frees the name
// before the old file returns to it.
Failure Installation::place(const std::string& path, const std::function<Failure()>& make) {
    if (system_.exists(path)) {
        if (system_.isDirectory(path)) return path + " is a folder, not a file";
        std::string backup;
        // Takes the first free name: for GAME.EXE that is GAME.EXE.~1, or GAME.EXE.~2 if the first
        // is still there. A backup that is there already is not overwritten.
        for (int n = 1; n <= kBackupNames && backup.empty(); ++n) {
            std::string name = path + ".~" + std::to_string(n);
            if (!system_.exists(name)) backup = name;
        }
        if (backup.empty()) return "Cannot set " + path + " aside: no free name";
        Failure why = system_.moveFile(path, backup);
        if (!why.empty()) return "Cannot replace " + path + ": " + why;
        changes_.push_back({Change::Kind::MovedAside, path, backup, {}});
    }
    Failure why = make();
    if (!why.empty()) return why;
    changes_.push_back({Change::Kind::MadeFile, path, {}, {}});
    return {};
}

Failure Installation::registerEntry() {
    const std::string& dir = placement_.installDir;
    std::string icon = script_.shortcuts.empty() ? paths::join(dir, kUninstallerName)
                                                 : paths::join(dir, script_.shortcuts[0].target);
    // NoModify and NoRepair set to 1 make Windows offer no Change or Repair for the program.
    std::vector<RegistryValue> values = {
        {"DisplayName", script_.product, 0, false},
        {"UninstallString", uninstallCommand(), 0, false},
        {"QuietUninstallString", uninstallCommand() + " /S", 0, false},
        {"InstallLocation", dir, 0, false},
        {"DisplayIcon", icon, 0, false},
        {"NoModify", "", 1, true},
        {"NoRepair", "", 1, true},
    };
    if (!script_.version.empty()) values.push_back({"DisplayVersion", script_.version, 0, false});
    if (!script_.publisher.empty()) values.push_back({"Publisher", script_.publisher, 0, false});
    // Read before the write replaces it; rollBack() needs these values to restore the entry of an
    // earlier installation. Without a value there was no entry, and undoing means removing the new
    // one.
    auto previous = system_.readUninstallEntry(placement_.scope, script_.product);
    Failure why = system_.writeUninstallEntry(placement_.scope, script_.product, values);
    if (!why.empty()) {
        // A write that failed half-way may have left some values.
        if (previous) {
            system_.writeUninstallEntry(placement_.scope, script_.product, *previous);
        } else {
            system_.removeUninstallEntry(placement_.scope, script_.product);
        }
        return "Cannot register " + script_.product + " with Windows: " + why;
    }
    // Journalled after a complete write. A failed one is put right above, because rollBack() would
    // not know of it.
    changes_.push_back({Change::Kind::Registered, script_.product, {}, previous});
    return {};
}

// Keeps the journal's order, in which a folder stands before the files made in it. removeAll
// starts at the last line and so empties a folder before removing it. Files moved aside are left
// out, as commit() deletes them.
std::vector<Removal> Installation::removals() const {
    std::vector<Removal> list;
    for (const Change& change : changes_) {
        switch (change.kind) {
        case Change::Kind::MadeFolder:
            list.push_back({Removal::Kind::Folder, change.path, placement_.scope});
            break;
        case Change::Kind::MadeFile:
            list.push_back({Removal::Kind::File, change.path, placement_.scope});
            break;
        case Change::Kind::Registered:
            list.push_back({Removal::Kind::Entry, change.path, placement_.scope});
            break;
        case Change::Kind::MovedAside:
            break;
        }
    }
    return list;
}

// Merges the old list with this run's changes. When installing over an earlier installation its
// folders exist already and are not journalled, so their lines can come only from the old list.
// The old lines go in front, which means they are removed last, after the new files inside those
// folders. An old list that does not parse is passed over as a whole.
Failure Installation::writeRemovalList() {
    std::string path = paths::join(placement_.installDir, kRemovalListName);
    std::vector<Removal> list;
    // What an earlier installation here made, and this one did not make
    // again, is still the uninstaller's to remove.
    if (auto old = system_.readFile(path)) {
        std::string ignored;
        std::vector<std::string> dirs = {placement_.installDir, placement_.menuDir};
        if (auto earlier = parseRemovalList(*old, dirs, ignored)) {
            std::vector<Removal> current = removals();
            for (const Removal& removal : *earlier) {
                // The list's own line counts as made again, since it is added once at the end
                // below.
                bool again = removal.kind == Removal::Kind::File &&
                             paths::sameIgnoringCase(removal.path, path);
                for (const Removal& made : current) {
                    again = again || (made.kind == removal.kind &&
                                      paths::sameIgnoringCase(made.path, removal.path));
                }
                if (!again) list.push_back(removal);
            }
        }
    }
    for (const Removal& removal : removals())
        list.push_back(removal);
    // Added by hand, because place() journals the list file only after its text has been settled.
    list.push_back({Removal::Kind::File, path, placement_.scope});
    std::string text = formatRemovalList(list);
    return place(path, [this, path, text] {
        Failure why = system_.writeFile(path, text);
        return why.empty() ? why : "Cannot write " + path + ": " + why;
    });
}

void Installation::commit() {
    // The replaced files are no longer needed; one still in use stays.
    for (const Change& change : changes_) {
        if (change.kind == Change::Kind::MovedAside) system_.removeFile(change.backup);
    }
    changes_.clear();
}

// One change that cannot be undone does not stop the others; it is reported and the walk goes on.
// After commit() the journal is empty and this undoes nothing.
std::vector<std::string> Installation::rollBack() {
    std::vector<std::string> left;
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        const Change& change = *it;
        Failure why;
        switch (change.kind) {
        case Change::Kind::MadeFolder:
            why = system_.removeDirectory(change.path);
            break;
        case Change::Kind::MadeFile:
            why = system_.removeFile(change.path);
            break;
        case Change::Kind::MovedAside:
            why = system_.moveFile(change.backup, change.path);
            break;
        case Change::Kind::Registered:
            why = change.previous
                      ? system_.writeUninstallEntry(placement_.scope, change.path, *change.previous)
                      : system_.removeUninstallEntry(placement_.scope, change.path);
            break;
        }
        if (!why.empty()) left.push_back(change.path + ": " + why);
    }
    changes_.clear();
    // Puts the steps back to the first. failure_ stays set, so after a failure step() still
    // refuses to run.
    next_ = 0;
    return left;
}

} // namespace installer
