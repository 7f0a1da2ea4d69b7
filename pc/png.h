// PNG files of 0xRRGGBB pixels, for snapshots, tests and build tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// Writes 0xRRGGBB pixels as an 8-bit RGB PNG.
bool writePng(const std::string& path, const std::uint32_t* rgb, int width, int height);
// Reads a PNG as 0xRRGGBB pixels (any colour type, alpha dropped).
bool readPng(const std::string& path, std::vector<std::uint32_t>& rgb, int& width, int& height);

} // namespace pc
