#include "game/settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>

namespace game {

Settings parseConfig(std::span<const std::uint8_t> bytes) {
    Settings s;
    auto word = [&](std::size_t i) -> std::optional<int> {
        if (bytes.size() < 2 * i + 2) return std::nullopt;
        return static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    };
    auto take = [](std::optional<int> v, int lo, int hi, int fallback) {
        return v && *v >= lo && *v <= hi ? *v : fallback;
    };
    s.width = take(word(0), kMinWidth, kMaxWidth, s.width);
    s.set = take(word(1), kMinSet, kMaxSet, s.set);
    s.startLevel = take(word(2), kMinLevel, kMaxLevel, s.startLevel);
    s.sound = take(word(3), 0, 1, s.sound ? 1 : 0) == 1;
    return s;
}

std::array<std::uint8_t, kConfigSize> encodeConfig(const Settings& s) {
    const int words[4] = {s.width, s.set, s.startLevel, s.sound ? 1 : 0};
    std::array<std::uint8_t, kConfigSize> out{};
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = static_cast<std::uint8_t>(words[i]);
        out[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    return out;
}

namespace {

// Reads the text as the C library's stream functions would.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // fgets into a 128-byte buffer: up to 127 characters, or through the
    // line end.
    std::string_view line() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && pos_ - start < 127) {
            if (text_[pos_++] == '\n') break;
        }
        return text_.substr(start, pos_ - start);
    }

    // "%d": white space (line ends included) skipped, then an optionally
    // signed decimal number. On failure the offending character stays.
    std::optional<int> number() { return parse(text_, pos_); }

    // "%d" at the start of a piece of text.
    static std::optional<int> first(std::string_view s) {
        std::size_t at = 0;
        return parse(s, at);
    }

  private:
    static std::optional<int> parse(std::string_view s, std::size_t& at) {
        while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at])))
            ++at;
        std::size_t p = at;
        bool negative = false;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
        if (p >= s.size() || !std::isdigit(static_cast<unsigned char>(s[p]))) return std::nullopt;
        long long value = 0;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
            value = std::min<long long>(value * 10 + (s[p] - '0'), INT_MAX + 1LL);
            ++p;
        }
        at = p;
        value = negative ? -value : value;
        return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The table holds 16-bit numbers; larger ones are held at the nearest end.
std::int16_t narrow(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

} // namespace

LevelTable readParameters(std::string_view text, const LevelTable& base) {
    LevelTable table = base;
    Reader in(text);
    for (int i = 0; i < 4; ++i)
        in.line();
    if (auto ticks = Reader::first(in.line()); ticks && *ticks > 0)
        table.ticksPerLevel = narrow(*ticks);
    for (int level = 0; level < kLevels; ++level) {
        LevelRow& row = table.rows[level];
        if (auto v = in.number()) row.base = narrow(*v);
        if (auto v = in.number()) row.bonus = narrow(*v);
        for (int k = 0; k < kSetSizes; ++k)
            if (auto v = in.number(); v && *v > 0) row.interval[k] = narrow(*v);
        in.line();
    }
    return table;
}

} // namespace game
