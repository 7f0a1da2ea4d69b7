#include "game/banner.h"

namespace game {

const char kDemoName[] = "Demo player.";
const char kBannerTitle[] = "globrain 1.0 - a falling-drops puzzle";
const char kBannerCredit[] = "A game of the Quintavera disk project";

namespace {

const char* const kBanners[] = {kBannerTitle, kBannerCredit, kDemoName};

// The checksum of the texts above as they were written; a changed text no
// longer matches it.
constexpr std::uint32_t kBannerChecksum = 0x6970e3bfu;

} // namespace

std::span<const char* const> bannerTexts() {
    return kBanners;
}

std::uint32_t bannerChecksum(std::span<const char* const> texts) {
    std::uint32_t h = 2166136261u;
    for (const char* text : texts) {
        for (const char* p = text;; ++p) {
            h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
            if (!*p) break;
        }
    }
    return h;
}

bool bannersIntact(std::span<const char* const> texts) {
    return bannerChecksum(texts) == kBannerChecksum;
}

} // namespace game
