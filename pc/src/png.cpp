/*
 * Converts between PNG files and rows of 0xRRGGBB pixels, using libpng's simplified API with 8-bit
 * RGB as the format in between.
 */
#include "pc/png.h"

#include "pc/src/files.h"

#include <cstdio>

#include <png.h>

namespace pc {
bool writePng(const std::string& path, const std::uint32_t* rgb, int width, int height) {
    std::vector<png_byte> bytes(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        // The top byte of a pixel is ignored: 0x123456 becomes 0x12, 0x34, 0x56.
        bytes[i * 3] = static_cast<png_byte>(rgb[i] >> 16);
        bytes[i * 3 + 1] = static_cast<png_byte>(rgb[i] >> 8);
        bytes[i * 3 + 2] = static_cast<png_byte>(rgb[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    std::FILE* f = fopenToWrite(path, "wb");
    if (!f) return false;
    const bool written = png_image_write_to_stdio(&image, f, 0, bytes.data(), 0, nullptr) != 0;
    // fclose comes first so that the file is closed even after a failed write; its own result
    // counts because buffered data may fail only then.
    return std::fclose(f) == 0 && written;
}

bool readPng(const std::string& path, std::vector<std::uint32_t>& rgb, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format has to be set before PNG_IMAGE_SIZE, which depends on it; libpng converts other
    // kinds of PNG to it. The caller's outputs are untouched until the read has succeeded.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgb.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint32_t>(bytes[i * 3]) << 16 |
                 static_cast<std::uint32_t>(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return true;
}

} // namespace pc
