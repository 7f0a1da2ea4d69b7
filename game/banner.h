// The program's banner texts, which start-up checks for alteration.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// The game's title and credit lines, which "--version" prints too.
extern const char kBannerTitle[];
extern const char kBannerCredit[];
// The name the demonstration player types into the score table: 12
// characters, of which the table keeps 11.
extern const char kDemoName[];
// All banner texts, the demo name among them.
std::span<const char* const> bannerTexts();
// A checksum of the texts (FNV-1a over each text and its terminator).
std::uint32_t bannerChecksum(std::span<const char* const> texts);
// Whether the texts are those the program was built with.
bool bannersIntact(std::span<const char* const> texts);

} // namespace game
