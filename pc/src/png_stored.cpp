// PNG files without libpng, for builds that have none (the browser's): the
// image data goes in uncompressed deflate blocks, which every reader takes.
// Reading is what the tests and tools do, and they run on the host.
#include "pc/png.h"

#include "pc/src/files.h"

#include <array>
#include <cstdio>
#include <memory>

namespace pc {
namespace {

// The CRC-32 that PNG uses, a byte at a time through a table built on the first call. Passing an
// earlier result as crc continues it over more data, since the inversion at the end is undone at
// the start.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& body) {
    // The length counts the body alone, while the CRC covers type and body, so start is taken
    // after the length. An empty body still makes a chunk of 12 bytes.
    putBig32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks (at most 65535 bytes each).
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
    // The zlib header: deflate with a 32K window, the second byte making the pair a multiple of
    // 31.
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t at = 0;
    // The body runs once even for empty input, as the stream needs a final block.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        // Bit 0 marks the final block and the type bits are 0 for stored. 70000 bytes make a block
        // of 65535 and a last one of 4465.
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement, as deflate requires.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes, which ends the stream and, unlike the block lengths,
    // is big-endian.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, b << 16 | a);
    return z;
}

} // namespace

bool writePng(const std::string& path, const std::uint32_t* rgb, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> raw;
    // Each row takes a filter byte and three bytes a pixel, so 7 bytes for a width of 2.
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgb[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(width));
    putBig32(header, static_cast<std::uint32_t>(height));
    // The three zeros are the compression and filter methods and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", storedZlib(raw));
    putChunk(file, "IEND", {});
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(fopenToWrite(path, "wb"), std::fclose);
    if (!f) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f.get()) == file.size();
    // release hands the file to this explicit fclose, so it is closed just once and a failure on
    // closing reaches the caller.
    return std::fclose(f.release()) == 0 && written;
}

bool readPng(const std::string&, std::vector<std::uint32_t>&, int&, int&) {
    // Reading fails whatever the path, and the outputs stay as they were.
    return false;
}

} // namespace pc
