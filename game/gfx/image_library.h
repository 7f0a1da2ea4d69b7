// The image library file: a 122-byte header whose first byte is 0x70, then
// entries of an 84-byte header (byte 0 = 1, bytes 1..12 the name as
// "BASENAME.EXT" with the base name padded with spaces to 8 characters,
// bytes 14..17 the data length, 32-bit little-endian) followed by the data,
// a complete PCX file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::gfx {

constexpr std::size_t kLibraryHeaderSize = 122;
constexpr std::size_t kEntryHeaderSize = 84;
constexpr std::uint8_t kLibraryMark = 0x70;

using LibraryName = std::array<char, 12>;

// A name in the library's form: upper case, the base name padded with spaces
// to 8 characters, a point, the extension padded to 3 ("titr.pcx" gives
// "TITR    .PCX"); longer parts are cut.
LibraryName libraryName(std::string_view name);

// The data of the named entry, or nothing. An entry whose data runs past the
// end of the file gives the part that is there; a damaged entry header ends
// the search.
std::optional<std::span<const std::uint8_t>> findImage(std::span<const std::uint8_t> library,
                                                       std::string_view name);

struct LibraryEntry {
    std::string name;
    std::vector<std::uint8_t> data;
};
std::vector<std::uint8_t> buildLibrary(const std::vector<LibraryEntry>& entries);

} // namespace game::gfx
