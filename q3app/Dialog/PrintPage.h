#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <array>
#include <optional>
#include <span>

#include "CommonSource/Utility/AppError.h"

namespace kalvero {

// The panel sheet: a page that carries the keyboard's top panel (its picture
// or its colour) at true size, the key groups left white as rounded cut-outs.
// The geometry comes from two tables in millimetres, x to the right and y
// downwards: rows 0 to 2 are the sheet, the panel and an unused square as
// (x, y, width, height); every further row is one cut-out as (left, top,
// right, bottom) from the panel's top-left corner.
class PrintPage {
  public:
    using Row = std::array<double, 4>;
    static const std::array<Row, 14> keyFull;
    static const std::array<Row, 12> keyTKLess;

    struct Settings {
        bool fullKeyboard = false;
        double resolution = 72.0;  // dots per inch
        double spread = 2.0;       // mm added on every side of the panel
        double offsetX = 0.0;      // mm
        double offsetY = 0.0;      // mm
        double paperWidth = 0.0;   // mm, for the chosen orientation
        double paperHeight = 0.0;  // mm
        double leftMargin = 0.0;   // mm, the printer's; the printed page ignores them
        double topMargin = 0.0;    // mm
        bool withMargins = true;
        bool cutOuts = true;
        // The panel picture stretched over the panel; none fills it with the colour.
        std::optional<QImage> panelPicture;
        QColor panelColour = Qt::red;
    };

    struct Result {
        QImage page;
        // NoError when the sheet fits on the paper, BadDevice when it does not.
        AppError fit = AppError::NoError;
    };

    // The table rows normalised: rows 0 to 2 moved so that the sheet starts at
    // (0, 0), every cut-out as (left, top, width, height).
    static std::vector<QRectF> normalisedTable(bool fullKeyboard);
    // The panel bitmap: the panel plus the spread, cut-outs white. None when
    // no bitmap can be made.
    static std::optional<QImage> panel(const Settings& settings);
    // The whole page; none when no bitmap can be made.
    static std::optional<Result> build(const Settings& settings);
};

}  // namespace kalvero
