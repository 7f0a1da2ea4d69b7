// Files the layer writes on Windows, which has no sticky folders: the rule
// of planted links has nothing to refuse, and a path is opened as it stands
// (UTF-8, the programs' code page).
#include "pc/src/files.h"

#include <fcntl.h>
#include <io.h>

namespace pc {

int openToWrite(const std::string& path, int flags, unsigned mode) {
    return ::_open(path.c_str(), flags | _O_NOINHERIT | _O_BINARY, static_cast<int>(mode));
}

std::FILE* fopenToWrite(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

} // namespace pc
