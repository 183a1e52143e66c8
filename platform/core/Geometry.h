#pragma once

namespace kalvero::platform {

// Geometry in points with the origin at the bottom left and y upwards, as the
// model keeps it; UI code flips it where it paints or places.
struct Point {
    double x = 0.0;
    double y = 0.0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0.0;
    double height = 0.0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Inside the rectangle: its left and bottom edges count, its right and top
// edges do not.
constexpr bool contains(const Rect& rect, const Point& point) {
    return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width &&
           point.y >= rect.origin.y && point.y < rect.origin.y + rect.size.height;
}

// The rectangles share an area: touching edges do not count, and an empty
// rectangle meets nothing.
constexpr bool intersects(const Rect& a, const Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0 || b.size.width <= 0 || b.size.height <= 0) {
        return false;
    }
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

}  // namespace kalvero::platform
