#pragma once
// The installer's command lines. setup starts it as
//   BINXZ.EXE AEKDB <disk folder> [<script copy> <installer copy>]
// (the copies when it ran from a floppy and copied both to the Windows
// folder); /S installs silently, /D=<folder> into that folder. The
// uninstaller is the same program: /U removes the installation it lies in,
// by a copy of itself in the temporary folder started with /U=<folder>
// /W=<handle>; /CLEAN /W=<handle> <file>... removes the launcher's copies
// once the installer that held them has ended.
#include <optional>
#include <string>
#include <vector>

namespace installer {

struct Invocation {
    enum class Mode { Install, Uninstall, Clean };
    Mode mode = Mode::Install;
    bool silent = false;
    std::string folder;     // /D=, the install folder chosen ahead
    std::string diskDir;    // where SETUP.INF and the files lie; empty: above BIN
    std::string scriptCopy; // the launcher's copies, when it made them
    std::string installerCopy;
    std::string uninstallDir;       // /U=: the installation to remove, from the temporary copy
    std::string waitFor;            // /W=: a handle of the process to outlive, in decimal
    std::vector<std::string> files; // /CLEAN's
};

// The invocation of the arguments after the program's name, or nothing with
// the reason.
std::optional<Invocation> parseInvocation(const std::vector<std::string>& args, std::string& error);

// The names the launcher gives its copies: SETUP.INF or BINXZ.EXE, or either
// with a number of up to three digits in front.
bool isLauncherCopyName(const std::string& name);

// Of the launcher's copies named on the command line, those the installer
// may remove: only files of the launcher's names directly in the Windows
// folder, whatever else a command line names.
std::vector<std::string> launcherCopies(const std::string& windowsDir,
                                        const std::vector<std::string>& copies);

} // namespace installer
