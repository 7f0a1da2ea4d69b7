// Where the running program lies, on POSIX.
#include "survey/entry.h"

#include <unistd.h>

namespace survey {

std::string runningProgramDirectory(const char* argv0) {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer)
        return directoryOf(std::string_view(buffer, static_cast<std::size_t>(n)));
    return argv0 ? directoryOf(argv0) : std::string();
}

} // namespace survey
