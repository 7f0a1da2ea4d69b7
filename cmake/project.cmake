# Shared compile settings and helpers for every room of the project.

set(DISK_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
file(MAKE_DIRECTORY ${DISK_BIN_DIR})

# Warnings stop the build where it is checked (the sanitize and fuzz presets,
# CI); an everyday build with another compiler's new warnings still builds.
option(DISK_WERROR "Treat warnings as errors" OFF)
# Coverage for libFuzzer in every library, for the fuzz targets (clang).
option(DISK_FUZZ "Instrument the whole build for the fuzz targets" OFF)

add_library(disk_warnings INTERFACE)
target_compile_options(disk_warnings INTERFACE
  $<$<BOOL:${DISK_WERROR}>:-Werror>
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough
  # GCC 12 warns falsely about std::string concatenation at -O3 (its bug
  # 105329); later versions do not.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
# Every target sees the repository root as its include root.
target_include_directories(disk_warnings INTERFACE ${PROJECT_SOURCE_DIR})

if(DISK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DISK_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The programs carry the C++ runtime they use: binding libstdc++ at every
# start took longer than all the rest of a headless run. The sanitizers bring
# their own allocator, so those builds keep the shared one.
if(NOT DISK_SANITIZE AND NOT DISK_FUZZ AND NOT EMSCRIPTEN AND NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(DISK_STATIC_CXX_RUNTIME_DEFAULT ON)
else()
  set(DISK_STATIC_CXX_RUNTIME_DEFAULT OFF)
endif()
option(DISK_STATIC_CXX_RUNTIME "Link the programs and the window module with a static libstdc++"
       ${DISK_STATIC_CXX_RUNTIME_DEFAULT})
# What a program or module links to carry its own C++ runtime; a module keeps
# it to itself, so the program and the module each use their own.
set(DISK_STATIC_CXX_PROGRAM "")
set(DISK_STATIC_CXX_MODULE "")
if(DISK_STATIC_CXX_RUNTIME)
  set(DISK_STATIC_CXX_PROGRAM -static-libstdc++)
  set(DISK_STATIC_CXX_MODULE -static-libstdc++ -Wl,--exclude-libs,ALL)
endif()

if(DISK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Build-time generators run on the build machine. A cross build (the
# browser's, Windows') takes them from a host build, which lists them in
# <host build>/host-tools.cmake; DISK_HOST_TOOLS names that file. A project
# of one program that runs none (setup/standalone) says so beforehand.
if(CMAKE_CROSSCOMPILING AND NOT DISK_WITHOUT_GENERATORS)
  if(NOT DISK_HOST_TOOLS OR NOT EXISTS ${DISK_HOST_TOOLS})
    message(FATAL_ERROR "A cross build needs DISK_HOST_TOOLS, the host-tools.cmake of a host build")
  endif()
  include(${DISK_HOST_TOOLS})
endif()
set_property(GLOBAL PROPERTY DISK_HOST_TOOL_TARGETS "")

# A generator run at build time: built here, or in a cross build imported
# from the host build.
function(disk_host_tool name)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE disk_warnings)
  set_property(GLOBAL APPEND PROPERTY DISK_HOST_TOOL_TARGETS ${name})
endfunction()

# A static library of one room.
function(disk_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC disk_warnings)
endfunction()

# A program of the disk: its executable lands in <build>/bin. What is
# installed, and under which name, is packaging/'s choice.
function(disk_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE disk_warnings)
  target_link_options(${name} PRIVATE ${DISK_STATIC_CXX_PROGRAM})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DISK_BIN_DIR})
endfunction()

# A program of the disk as a Windows program (the Windows build): of the
# window subsystem, named `file` (QUINTAV.EXE), with its icon, version and
# manifest (cmake/windows/), and without symbols outside Debug builds.
function(disk_windows_program name file description icon)
  set(DISK_RC_NAME ${name})
  set(DISK_RC_FILE ${file})
  set(DISK_RC_DESCRIPTION ${description})
  set(DISK_RC_ICON ${icon})
  set(DISK_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest.in ${DISK_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${DISK_RC_MANIFEST}")
  target_sources(${name} PRIVATE ${rc})
  get_filename_component(stem ${file} NAME_WE)
  set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME ${stem})
  target_link_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)
  add_dependencies(${name} disk_windows_icons)
endfunction()

# Copies a data file next to the programs in <build>/bin.
function(disk_data_file target source)
  get_filename_component(fname ${source} NAME)
  add_custom_command(OUTPUT ${DISK_BIN_DIR}/${fname}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${DISK_BIN_DIR}/${fname}
    DEPENDS ${source} VERBATIM)
  add_custom_target(${target}_${fname}_data ALL DEPENDS ${DISK_BIN_DIR}/${fname})
  add_dependencies(${target} ${target}_${fname}_data)
endfunction()

# A GoogleTest executable run by ctest; tests run with the headless platform
# unless they ask for another one.
function(disk_test name)
  if(NOT DISK_TESTS)
    # A target that is never built, so that the rooms' test set-up needs no
    # guards of its own.
    add_executable(${name} EXCLUDE_FROM_ALL ${ARGN})
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE disk_warnings GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The environment goes through `cmake -E env` (a list in the ENVIRONMENT
  # property does not survive test discovery).
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env PC_VIDEO=headless DISK_BIN=${DISK_BIN_DIR}
    DISK_SOURCE=${PROJECT_SOURCE_DIR}
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
