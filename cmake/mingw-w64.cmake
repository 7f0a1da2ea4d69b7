# Cross build for Windows with Debian's MinGW-w64: 64-bit by default
# (g++-mingw-w64-x86-64), 32-bit with -DDISK_MINGW_TRIPLE=i686-w64-mingw32
# (g++-mingw-w64-i686):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
if(NOT DISK_MINGW_TRIPLE)
  set(DISK_MINGW_TRIPLE x86_64-w64-mingw32)
endif()
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${DISK_MINGW_TRIPLE})
# The compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DISK_MINGW_TRIPLE)

find_program(CMAKE_C_COMPILER NAMES ${DISK_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${DISK_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${DISK_MINGW_TRIPLE}-windres)

# SDL2 for Windows is found where scripts/bootstrap --with-windows builds it.
get_filename_component(DISK_WINDOWS_DEPS_DEFAULT ${CMAKE_CURRENT_LIST_DIR}/../build-windows-deps
                       ABSOLUTE)
set(DISK_WINDOWS_DEPS ${DISK_WINDOWS_DEPS_DEFAULT} CACHE PATH
    "Where scripts/bootstrap --with-windows builds SDL2 for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${DISK_MINGW_TRIPLE} ${DISK_WINDOWS_DEPS}/sdl2-${DISK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs must run on a bare Windows: the compiler's run-time libraries
# go into the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
