#include "game/settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <string>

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

// Reads the text as the C library's stream functions would, a buffer at a
// time: only what the table needs is read.
class Reader {
  public:
    explicit Reader(ByteSource& in) : in_(in) {}

    // fgets into a 128-byte buffer: up to 127 characters, or through the
    // line end.
    std::string line() {
        std::string text;
        while (text.size() < 127) {
            const int c = get();
            if (c < 0) break;
            text += static_cast<char>(c);
            if (c == '\n') break;
        }
        return text;
    }

    // "%d": white space (line ends included) skipped, then an optionally
    // signed decimal number. On failure the offending character stays.
    std::optional<int> number() {
        while (std::isspace(peek()))
            get();
        bool negative = false;
        if (peek() == '+' || peek() == '-') negative = get() == '-';
        if (!std::isdigit(peek())) return std::nullopt;
        long long value = 0;
        while (std::isdigit(peek()))
            value = std::min<long long>(value * 10 + (get() - '0'), INT_MAX + 1LL);
        value = negative ? -value : value;
        return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }

  private:
    // The next character (0..255), or -1 at the end.
    int peek() {
        if (at_ == size_) {
            size_ = in_.read(buffer_, sizeof buffer_);
            at_ = 0;
            if (size_ == 0) return -1;
        }
        return buffer_[at_];
    }
    int get() {
        const int c = peek();
        if (c >= 0) ++at_;
        return c;
    }

    ByteSource& in_;
    std::uint8_t buffer_[512];
    std::size_t at_ = 0, size_ = 0;
};

// "%d" at the start of a piece of text.
std::optional<int> firstNumber(const std::string& text) {
    MemorySource in(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return Reader(in).number();
}

// The table holds 16-bit numbers; larger ones are held at the nearest end.
std::int16_t narrow(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

} // namespace

LevelTable readParameters(ByteSource& text, const LevelTable& base) {
    LevelTable table = base;
    Reader in(text);
    for (int i = 0; i < 4; ++i)
        in.line();
    if (auto ticks = firstNumber(in.line()); ticks && *ticks > 0)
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

LevelTable readParameters(std::string_view text, const LevelTable& base) {
    MemorySource in(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return readParameters(in, base);
}

} // namespace game
