#include "toolkit/controls/hot_text.h"

#include "toolkit/gfx/gfx.h"

#include <cctype>

using namespace kvl::gfx;

namespace kvl {

char HotText::letter() const {
    // toupper is undefined for negative values other than EOF, hence the unsigned cast.
    if (hot.empty()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(hot.front())));
}

HotText splitHotText(std::string_view text) {
    HotText parts;
    const std::size_t open = text.find('~');
    if (open == std::string_view::npos) {
        parts.prefix = text;
        return parts;
    }
    parts.prefix = text.substr(0, open);
    const std::string_view after = text.substr(open + 1);
    // Without a closing '~' the character after the opening one is the hot one.
    const std::size_t close = after.find('~');
    if (close == std::string_view::npos) {
        // "Sa~ve" gives "Sa", "v" and "e"; a '~' at the very end leaves hot and rest empty, since
        // substr accepts a start equal to the length.
        parts.hot = after.substr(0, 1);
        parts.rest = after.substr(parts.hot.size());
    } else {
        parts.hot = after.substr(0, close);
        parts.rest = after.substr(close + 1);
    }
    return parts;
}

void printHotText(const HotText& text, int ink, int hotInk) {
    auto print = [](std::string_view part, int colour) {
        if (part.empty()) return;
        gfxSetColor(colour);
        gfxPrint(part.data(), static_cast<int>(part.size()));
    };
    print(text.prefix, ink);
    print(text.hot, hotInk);
    print(text.rest, ink);
}

} // namespace kvl
