#pragma once

#include <QColor>

#include "platform/core/Color.h"

namespace kalvero {

// How a family of tab menus paints its panel and rows.
struct TabMenuLook {
    platform::Color panel;
    // Title, check and sub-menu marks of a row that reacts to the mouse.
    QColor text;
    // Ground of the row under the pointer; an invalid colour leaves each row's
    // own highlightColor.
    QColor hover;
    // Titles centred across the row, or set from its left edge (after an icon).
    bool centredTitle = false;
    // A rounded panel whose first and last rows round their outer corners.
    bool roundedEnds = false;
};

}  // namespace kalvero
