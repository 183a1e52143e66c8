#pragma once

namespace kalvero {

// The top panel's area inside a keyboard body picture, in picture pixels.
struct DrawPanelArea {
    double x;
    double y;
    double width;
    double height;
    double corner;
};

}  // namespace kalvero
