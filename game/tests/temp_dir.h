// Files for the game's tests: the test kit's folders of their own, whole
// files and the built programs' folder, under the names these tests use.
#pragma once

#include "pc/testkit/files.h"

#include <filesystem>
#include <string>

namespace game::testing {

namespace fs = std::filesystem;
using pc::testkit::Bytes;
using pc::testkit::TempDir;

inline std::string bin() {
    return pc::testkit::binDir().string();
}
inline Bytes load(const fs::path& path) {
    return pc::testkit::readBytes(path);
}
inline std::string slurp(const fs::path& path) {
    return pc::testkit::readText(path);
}
inline void save(const fs::path& path, const Bytes& bytes) {
    pc::testkit::writeBytes(path, bytes);
}

} // namespace game::testing
