// Build-time tool: writes the icons of the survey and the game, the same
// pictures the programs give their windows: PNGs for the desktop, and
// Windows icon files for the Windows programs' resources.
//
//   makeicons OUT_DIR SIZE...      writes OUT_DIR/SIZE/org.quintavera.APP.png
//   makeicons --ico OUT_DIR        writes OUT_DIR/APP.ico
#include "game/icon.h"
#include "pc/png.h"
#include "survey/icon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Draw = std::vector<std::uint32_t> (*)(int);
const std::pair<const char*, Draw> kIcons[] = {{"quintav", survey::programIcon},
                                               {"globrain", game::programIcon}};

// The sizes Windows picks from: the small and large icons at 100% to 200%,
// and the largest one Explorer shows.
constexpr int kIcoSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One image of an icon file: a 32-bit bitmap, rows from the bottom, with
// the mask of transparent pixels after it (none: the pictures are square).
std::vector<std::uint8_t> bitmapImage(const std::vector<std::uint32_t>& rgb, int size) {
    std::vector<std::uint8_t> out;
    const int maskRow = (size + 31) / 32 * 4;
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(2 * size)); // the picture and its mask
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(size * size * 4 + maskRow * size));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x)
            put32(out, 0xFF000000u | rgb[static_cast<std::size_t>(y * size + x)]);
    out.insert(out.end(), static_cast<std::size_t>(maskRow * size), 0);
    return out;
}

// The largest image as a PNG, as Windows takes it at 256 pixels.
bool pngImage(const std::vector<std::uint32_t>& rgb, int size, const std::filesystem::path& scratch,
              std::vector<std::uint8_t>& out) {
    if (!pc::writePng(scratch.string(), rgb.data(), size, size)) return false;
    std::ifstream in(scratch, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.close();
    std::error_code error;
    std::filesystem::remove(scratch, error);
    return !out.empty();
}

bool writeIco(const std::filesystem::path& path, Draw draw) {
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : kIcoSizes) {
        const std::vector<std::uint32_t> rgb = draw(size);
        if (size < 256) {
            images.push_back(bitmapImage(rgb, size));
        } else {
            images.emplace_back();
            if (!pngImage(rgb, size, path.string() + ".png", images.back())) return false;
        }
    }
    std::vector<std::uint8_t> out;
    const std::size_t count = images.size();
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, static_cast<unsigned>(count));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const int size = kIcoSizes[i];
        out.push_back(static_cast<std::uint8_t>(size & 0xFF)); // 0 stands for 256
        out.push_back(static_cast<std::uint8_t>(size & 0xFF));
        out.push_back(0); // not a palette image
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, 32); // bits a pixel
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file.flush());
}

int writeIcoFiles(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (const auto& [name, draw] : kIcons) {
        const std::filesystem::path path = dir / (std::string(name) + ".ico");
        if (!writeIco(path, draw)) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--ico") == 0) return writeIcoFiles(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: makeicons OUT_DIR SIZE...\n       makeicons --ico OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "makeicons: bad size %s\n", argv[i]);
            return 2;
        }
        const std::filesystem::path dir = out / std::to_string(size);
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        for (const auto& [name, draw] : kIcons) {
            const std::string path =
                (dir / ("org.quintavera." + std::string(name) + ".png")).string();
            if (!pc::writePng(path, draw(size).data(), size, size)) {
                std::fprintf(stderr, "makeicons: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
