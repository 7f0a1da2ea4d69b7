#pragma once
// One installation as a transaction: a list of steps (folders, copies, the
// uninstaller, shortcuts, the uninstall entry, the removal list) run one at
// a time, so that a window can show progress and take a Cancel between
// them. Every change is journalled; rolling back undoes them last first and
// leaves the system as it was, files that were replaced included.
#include "installer/removal.h"
#include "installer/script.h"
#include "installer/system.h"

#include <functional>
#include <string>
#include <vector>

namespace installer {

inline constexpr const char* kUninstallerName = "UNINSTAL.EXE";
inline constexpr const char* kRemovalListName = "UNINSTAL.LST";
// Where the shortcuts start their programs: the user's profile folder, as
// Windows expands it for whoever starts them.
inline constexpr const char* kUserFolder = "%USERPROFILE%";

struct Placement {
    std::string sourceDir;  // the disk's root, where the script's files lie
    std::string installDir; // where they go
    std::string menuDir;    // the Start menu's Programs folder
    std::string self;       // the running installer, copied in as the uninstaller
    Scope scope = Scope::Machine;
};

class Installation {
  public:
    Installation(System& system, const Script& script, const Placement& placement);
    // The steps hold this installation.
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    int steps() const { return static_cast<int>(steps_.size()); }
    int done() const { return next_; }
    // What the next step does, for the progress line.
    const std::string& nextStep() const;
    // Runs the next step; false once all are done or one failed.
    bool step();
    bool finished() const { return next_ == steps() && failure_.empty(); }
    // What failed, in words for the user; empty while nothing did.
    const std::string& failure() const { return failure_; }
    // Undoes every change made so far, last first. Answers what could not be
    // undone, one line each (nothing, normally).
    std::vector<std::string> rollBack();

    // The folder of the program's shortcuts, and the uninstaller's command.
    std::string menuFolder() const;
    std::string uninstallCommand() const;

  private:
    struct Change {
        enum class Kind { MadeFolder, MadeFile, MovedAside, Registered };
        Kind kind;
        std::string path;                                   // the folder, file, or the entry's key
        std::string backup;                                 // where a replaced file waits
        std::optional<std::vector<RegistryValue>> previous; // a replaced entry's values
    };

    Failure makeFolder(const std::string& path);
    // Sets a file there by make, moving aside what was there first.
    Failure place(const std::string& path, const std::function<Failure()>& make);
    Failure registerEntry();
    Failure writeRemovalList();
    void commit();
    std::vector<Removal> removals() const;

    System& system_;
    Script script_;
    Placement placement_;
    std::vector<std::pair<std::string, std::function<Failure()>>> steps_;
    std::vector<Change> changes_;
    int next_ = 0;
    std::string failure_;
};

} // namespace installer
