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

}  // namespace kalvero::platform
