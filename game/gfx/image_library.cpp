/*
 * Searches and builds a picture library as one run of bytes, with entries laid end to end behind
 * the header. Both directions put names through the same normal form, so a lookup matches whatever
 * the case of the letters. A search returns a view into the caller's bytes, which must outlive it,
 * while building returns bytes of its own.
 */
#include "game/gfx/image_library.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace game::gfx {

LibraryName libraryName(std::string_view name) {
    LibraryName out;
    out.fill(' ');
    const std::size_t point = name.find('.');
    const std::string_view base = name.substr(0, point);
    // The test for npos is needed: npos + 1 wraps to 0, which would make a name without a point
    // its own extension.
    const std::string_view ext = point == std::string_view::npos ? "" : name.substr(point + 1);
    auto upper = [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    for (std::size_t i = 0; i < base.size() && i < 8; ++i)
        out[i] = upper(base[i]);
    out[8] = '.';
    for (std::size_t i = 0; i < ext.size() && i < 3; ++i)
        out[9 + i] = upper(ext[i]);
    return out;
}

std::optional<std::span<const std::uint8_t>> findImage(std::span<const std::uint8_t> library,
                                                       std::string_view name) {
    if (library.size() < kLibraryHeaderSize || library[0] != kLibraryMark) return std::nullopt;
    const LibraryName wanted = libraryName(name);
    std::size_t at = kLibraryHeaderSize;
    // The subtraction cannot wrap, since at stays within the library on every pass.
    while (library.size() - at >= kEntryHeaderSize) {
        const std::uint8_t* h = library.data() + at;
        if (h[0] != 1) break;
        const std::uint32_t length = h[14] | static_cast<std::uint32_t>(h[15]) << 8 |
                                     static_cast<std::uint32_t>(h[16]) << 16 |
                                     static_cast<std::uint32_t>(h[17]) << 24;
        const std::size_t data = at + kEntryHeaderSize;
        const std::size_t available = library.size() - data;
        if (std::equal(wanted.begin(), wanted.end(), h + 1))
            return library.subspan(data, std::min<std::size_t>(length, available));
        // Checked before the addition, so at cannot pass the end or overflow. An entry that ends
        // exactly at the end is the last one too.
        if (length >= available) break;
        at = data + length;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> buildLibrary(const std::vector<LibraryEntry>& entries) {
    std::vector<std::uint8_t> out(kLibraryHeaderSize, 0);
    out[0] = kLibraryMark;
    static constexpr char kTitle[] = "globrain picture library";
    std::memcpy(out.data() + 2, kTitle, sizeof kTitle - 1);
    for (const LibraryEntry& e : entries) {
        std::uint8_t h[kEntryHeaderSize] = {};
        h[0] = 1;
        const LibraryName n = libraryName(e.name);
        std::memcpy(h + 1, n.data(), n.size());
        const std::uint32_t length = static_cast<std::uint32_t>(e.data.size());
        // Low byte first: a length of 300 is stored as 44, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            h[14 + i] = static_cast<std::uint8_t>(length >> (8 * i));
        out.insert(out.end(), h, h + kEntryHeaderSize);
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

} // namespace game::gfx
