// Where the game's files live on this platform, and the careful ways they
// are read and written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

// Environment lookups, passed in so that tests can give their own.
using Getenv = std::function<const char*(const char*)>;

// The directory of the settings and score files: $VELK when set, else
// $XDG_DATA_HOME/globrain, else ~/.local/share/globrain (else the current
// directory when there is no home either). `created` tells whether the
// directory is one the game makes when it first writes there.
struct DataDirectory {
    std::string path;
    bool created = false;
};
DataDirectory dataDirectory(const Getenv& getenv);
// The path of a file in that directory, joined with "/".
std::string dataFile(const DataDirectory& dir, const std::string& name);
// Makes the directory (and its parents) when the game owns it.
bool prepareDataDirectory(const DataDirectory& dir);

// The directory of the running program ("" when unknown).
std::string programDirectory(const char* argv0);
// A data file of the game: in the current directory first, then in the
// program's directory; "" when in neither.
std::string findResource(const std::string& name, const std::string& programDir);

// The whole file, or nothing when it cannot be read or is larger than limit.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t limit);
// Writes a new file beside the old one and renames it over it, so that a
// failure at any point leaves the old file as it was.
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace game
