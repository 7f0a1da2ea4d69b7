// Pixel points and rectangles of the toolkit: signed 16-bit coordinates, x
// right and y down, both corners of a rectangle inclusive. Arithmetic is done
// in int and stored back as 16 bits, as the screen arithmetic always was.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kvl {

struct Point {
    std::int16_t x = 0, y = 0;

    constexpr Point() = default;
    constexpr Point(int px, int py)
        : x(static_cast<std::int16_t>(px)), y(static_cast<std::int16_t>(py)) {}

    friend constexpr bool operator==(Point a, Point b) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    constexpr Point& operator+=(Point o) { return *this = *this + o; }
    constexpr Point& operator-=(Point o) { return *this = *this - o; }
};

struct Rect {
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    constexpr Rect() = default;
    constexpr Rect(int ax1, int ay1, int ax2, int ay2)
        : x1(static_cast<std::int16_t>(ax1)), y1(static_cast<std::int16_t>(ay1)),
          x2(static_cast<std::int16_t>(ax2)), y2(static_cast<std::int16_t>(ay2)) {}
    constexpr Rect(Point a, Point b) : Rect(a.x, a.y, b.x, b.y) {}

    constexpr Point topLeft() const { return {x1, y1}; }
    constexpr Point bottomRight() const { return {x2, y2}; }
    constexpr bool empty() const { return x1 > x2 || y1 > y2; }
    constexpr bool contains(Point p) const {
        return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
    }
    // The common part: larger top-left, smaller bottom-right; may be empty.
    constexpr Rect intersect(const Rect& o) const {
        return {std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

} // namespace kvl
