// What files.cpp shares with the host's own parts (files_posix.cpp,
// files_win32.cpp).
#pragma once

#include <string>

namespace game {

// The characters that end a folder's name in a path.
#ifdef _WIN32
inline constexpr const char* kPathSeparators = "/\\";
#else
inline constexpr const char* kPathSeparators = "/";
#endif

bool isFile(const std::string& path);
// The folder a path lies in ("." for a bare name), and its last part.
std::string parentOf(const std::string& path);
std::string nameOf(const std::string& path);

} // namespace game
