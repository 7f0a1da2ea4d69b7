// Files the layer writes on the host: opened through openFolderOf (pc.h), so
// that a link planted in a shared folder is refused. Every file the platform
// writes is opened here.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <cstdio>
#include <string>

namespace pc {

// open(2) of a file to write, with its flags and mode (O_CREAT, O_APPEND...;
// close-on-exec always), the links on the way checked; -1 with errno. A link
// of /proc at the end (/dev/stdout, /dev/fd/N) reaches what it names.
int openToWrite(const std::string& path, int flags, unsigned mode = 0666);
// The same as a stdio stream; mode "w" (made or emptied) or "a" (appended
// to), "b" allowed. Null with errno.
std::FILE* fopenToWrite(const std::string& path, const char* mode);

} // namespace pc
