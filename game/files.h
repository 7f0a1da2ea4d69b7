// Where the game's files live on this platform, and the careful ways they
// are read and written.
#pragma once

#include "game/byte_stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

// Environment lookups, passed in so that tests can give their own.
using Getenv = std::function<const char*(const char*)>;

// The directory of the settings and score files: $VELK when set, else
// $XDG_DATA_HOME/globrain, else ~/.local/share/globrain (on Windows
// %APPDATA%\globrain), else the current directory when there is no home
// either. `created` tells whether the directory is one the game makes when
// it first writes there.
struct DataDirectory {
    std::string path;
    bool created = false;
};
DataDirectory dataDirectory(const Getenv& getenv);
// The path of a file in that directory, joined with "/" (which Windows
// takes too).
std::string dataFile(const DataDirectory& dir, const std::string& name);
// Makes the directory (and its parents) when the game owns it.
bool prepareDataDirectory(const DataDirectory& dir);

// The directory of the running program ("" when unknown).
std::string programDirectory(const char* argv0);
// Where a data file of the game is looked for, in order: the current
// directory, the program's directory, and the installed data folder
// ../share/quintavera/ beside the program's.
std::vector<std::string> resourcePlaces(const std::string& name, const std::string& programDir);
// The first of those that is a file; "" when none is.
std::string findResource(const std::string& name, const std::string& programDir);

// A file being read. Only regular files are opened: a FIFO, a device or a
// directory in a file's place counts as unreadable, and is never opened in a
// way that could wait.
class FileSource : public ByteSource {
  public:
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    static std::unique_ptr<FileSource> open(const std::string& path);
    std::size_t read(std::uint8_t* out, std::size_t n) override;

  private:
    explicit FileSource(int fd) : fd_(fd) {}
    int fd_;
};

// The whole file, or nothing when it cannot be read or is larger than limit.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t limit);

// Replaces a file by a new one that `write` fills, written beside it and
// renamed over it, so that a failure at any point leaves the old file as it
// was. A symbolic link is written through: its target is replaced, in the
// target's own directory (on POSIX; Windows replaces the link). A file that
// is read-only, or no regular file, is not replaced: false, and nothing is
// written; so is a path through a link that lies in a folder that is sticky
// and writable by everyone and belongs neither to the user nor to the
// folder's owner (pc::openFolderOf's rule). Temporary files left by an
// interrupted earlier save of the same file are removed first.
bool replaceFile(const std::string& path, const std::function<bool(ByteSink&)>& write);
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The name of the temporary files of a save of `name`: name + this + six
// characters.
constexpr const char* kSavingMark = ".saving-";

} // namespace game
