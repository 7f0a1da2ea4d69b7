// High-score file blocks written out by hand, byte by byte, for tests that
// compare whole files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace game::testing {

using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits, low byte first: 1992 is 0x07C8 and becomes C8 07. Higher bits are lost.
inline void word(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The score comes second so that a test can write just a name and a score; the order in the file
// is a different one.
struct E {
    const char* name;
    std::uint32_t score;
    unsigned startLevel = 1, levelReached = 2, runs = 3, year = 1992, day = 15, month = 6;
};

// Width, set, count, the entries and the unused slots filled with `unused`.
inline Bytes block(unsigned width, unsigned set, unsigned count, const std::vector<E>& entries,
                   std::uint8_t unused = 0x55) {
    // A block is always 6 + 12 x 30 = 366 bytes for up to twelve entries. The count is written as
    // given and may disagree with the entries.
    Bytes b;
    word(b, width);
    word(b, set);
    word(b, count);
    int slots = 0;
    for (const E& e : entries) {
        std::size_t n = 0;
        for (; e.name[n] && n < 16; ++n)
            b.push_back(static_cast<std::uint8_t>(e.name[n]));
        // A name of 16 characters fills its field and gets no terminator.
        for (; n < 16; ++n)
            b.push_back(0);
        word(b, e.startLevel);
        word(b, e.levelReached);
        word(b, e.runs);
        // The score takes two words, the low one first.
        word(b, e.score & 0xFFFF);
        word(b, e.score >> 16);
        word(b, e.year);
        b.push_back(static_cast<std::uint8_t>(e.day));
        b.push_back(static_cast<std::uint8_t>(e.month));
        ++slots;
    }
    for (; slots < 12; ++slots)
        b.insert(b.end(), 30, unused);
    return b;
}

// Entries "e0", "e1", ... with scores falling by one from `top`.
inline std::vector<E> falling(std::uint32_t top, int n) {
    static const char* const names[] = {"e0", "e1", "e2", "e3", "e4",  "e5",
                                        "e6", "e7", "e8", "e9", "e10", "e11"};
    std::vector<E> out;
    // Stops at twelve, the number of names.
    for (int i = 0; i < n && i < 12; ++i)
        out.push_back({names[i], top - static_cast<std::uint32_t>(i)});
    return out;
}

// Arguments are taken by value on the left, so chains such as a + b + c leave their parts
// unchanged.
template <typename T> std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes cut(Bytes b, std::size_t size) {
    // A size beyond the end would pad with zeros instead of cutting.
    b.resize(size);
    return b;
}

} // namespace game::testing
