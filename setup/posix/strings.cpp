// The layer's string functions on the host's C library.
#include "setup/winapi.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace win {

int lstrlen(const char* text) {
    return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

int wsprintf(char* out, std::size_t size, const char* format, ...) {
    if (out == nullptr || size == 0) return -1;
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(out, size, format, args);
    va_end(args);
    return length >= 0 && static_cast<std::size_t>(length) < size ? length : -1;
}

} // namespace win
