#pragma once
// Windows paths as UTF-8 text, joined and checked without a system, so that
// the tests hold the model to the same rules as Windows. Names compare
// without regard to ASCII case, as Windows compares them.
#include <string>

namespace installer::paths {

// dir and name with one backslash between them.
std::string join(const std::string& dir, const std::string& name);
// The folder holding path, without a closing backslash; empty for a root.
std::string parent(const std::string& path);
// The last name of path.
std::string fileName(const std::string& path);
// path without closing backslashes, but a drive's root keeps its own.
std::string trimmed(const std::string& path);
bool sameIgnoringCase(const std::string& a, const std::string& b);

// One name Windows can hold in a folder: no separators, wildcards or control
// characters, no closing dot or blank, not "." or "..", and not a device
// name (CON, PRN, NUL, COM1 ...), with or without an extension.
bool isSafeName(const std::string& name);
// Names separated by single backslashes (slashes read as backslashes), each
// a safe name: a path that stays inside the folder it is joined to.
bool isSafeRelative(const std::string& path);
// A drive path (C:\...) or a share (\\server\share\...) whose names are all
// safe: no "..", no wildcards, nothing that leads elsewhere.
bool isSafeAbsolute(const std::string& path);
// A safe absolute path below a drive's root or a share, never the root
// itself: a folder that can be made and removed again.
bool isInstallFolder(const std::string& path);
// path is dir or lies below it, name for name.
bool isInside(const std::string& path, const std::string& dir);

} // namespace installer::paths
