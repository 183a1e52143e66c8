/*
 * Composes the panel sheet in two steps: panel draws the keyboard's top panel with its white
 * cut-outs into a bitmap of its own, and build places that bitmap on a white page, turned when the
 * page is portrait. Both take their geometry in millimetres from normalisedTable and convert it
 * with the same factor, resolution / 25.4. A bitmap that cannot be made ends the whole build,
 * while a sheet too large for the paper still yields a page, marked BadDevice.
 */
#include "q3app/Dialog/PrintPage.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>

namespace kalvero {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// Every cut-out is drawn this far inside its table rectangle.
constexpr double kCutOutInset = 2.0;
// In pixels, unlike the inset, so the printed corners get smaller as the resolution rises.
constexpr double kCutOutCornerPixels = 8.0;
// Larger bitmaps are refused rather than risk exhausting memory.
constexpr double kPageLargestSide = 30000.0;

template <std::size_t N>
std::vector<QRectF> normalise(const std::array<PrintPage::Row, N>& table) {
    // In keyFull the panel row becomes (26.31, 28.24, 455.37, 153.52), and the first cut-out (6.7,
    // 21.02, 29.5, 43.82) becomes (6.7, 21.02, 22.8, 22.8). Cut-outs are not moved, as they
    // already count from the panel's corner.
    std::vector<QRectF> rows;
    const double x0 = table[0][0];
    const double y0 = table[0][1];
    for (std::size_t i = 0; i < N; ++i) {
        const auto& r = table[i];
        rows.push_back(i < 3 ? QRectF(r[0] - x0, r[1] - y0, r[2], r[3])
                             : QRectF(r[0], r[1], r[2] - r[0], r[3] - r[1]));
    }
    return rows;
}

std::optional<QImage> bitmap(double width, double height) {
    const double w = std::trunc(width);
    const double h = std::trunc(height);
    // Written as a negated test so that NaN, which fails every comparison, is refused too. The
    // range check also has to come before the casts to int.
    if (!(w >= 1 && h >= 1 && w <= kPageLargestSide && h <= kPageLargestSide)) {
        return std::nullopt;
    }
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

}  // namespace

// clang-format off
const std::array<PrintPage::Row, 14> PrintPage::keyFull = {{
    {-26.31, -28.24, 508.0, 210.0}, {0, 0, 455.37, 153.52}, {428.09, 3.75, 11.6, 11.6},
    {6.7, 21.02, 29.5, 43.82}, {44.8, 21.02, 124.75, 43.82}, {130.53, 21.02, 210.48, 43.82},
    {216.25, 21.02, 296.2, 43.82}, {301.98, 21.02, 362.88, 43.82}, {368.65, 21.02, 448.6, 43.82},
    {301.98, 49.6, 362.88, 91.45}, {321.03, 106.75, 343.83, 148.6}, {301.98, 125.8, 362.88, 148.6},
    {6.7, 49.6, 296.2, 148.6}, {368.65, 49.6, 448.6, 148.6},
}};
const std::array<PrintPage::Row, 12> PrintPage::keyTKLess = {{
    {-25.21, -28.24, 419.1, 210.0}, {0, 0, 369.58, 153.52}, {342.3, 3.75, 11.6, 11.6},
    {6.7, 21.02, 29.5, 43.82}, {44.8, 21.02, 124.75, 43.82}, {130.53, 21.02, 210.48, 43.82},
    {216.25, 21.02, 296.2, 43.82}, {301.98, 21.02, 362.88, 43.82},
    {301.98, 49.6, 362.88, 91.45}, {321.03, 106.75, 343.83, 148.6}, {301.98, 125.8, 362.88, 148.6},
    {6.7, 49.6, 296.2, 148.6},
}};
// clang-format on

std::vector<QRectF> PrintPage::normalisedTable(bool fullKeyboard) {
    return fullKeyboard ? normalise(keyFull) : normalise(keyTKLess);
}

std::optional<QImage> PrintPage::panel(const Settings& settings) {
    const double pixels = settings.resolution / kMillimetresPerInch;
    const double spread = settings.spread * pixels;
    const std::vector<QRectF> rows = normalisedTable(settings.fullKeyboard);
    // The spread is added on both sides: the full panel at 72 dpi with 2 mm is 459.37 x 157.52 mm,
    // which truncates to 1302 x 446 pixels.
    std::optional<QImage> image =
        bitmap(rows[1].width() * pixels + 2 * spread, rows[1].height() * pixels + 2 * spread);
    if (!image) {
        return std::nullopt;
    }
    // Rebuilding the colour from its three channels drops any alpha, so the panel is opaque.
    image->fill(QColor(settings.panelColour.red(), settings.panelColour.green(),
                       settings.panelColour.blue()));
    QPainter painter(&*image);
    if (settings.panelPicture && !settings.panelPicture->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(image->rect()), *settings.panelPicture);
    }
    if (!settings.cutOuts) {
        return image;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = kCutOutInset * pixels;
    // Rows 0 to 2 are no cut-outs. A cut-out's origin is shifted by the spread, because the bitmap
    // starts that far outside the panel; a 22.8 mm square ends up 18.8 mm wide after the inset.
    for (std::size_t i = 3; i < rows.size(); ++i) {
        const QRectF& r = rows[i];
        const QRectF cut(spread + r.x() * pixels, spread + r.y() * pixels, r.width() * pixels,
                         r.height() * pixels);
        QPainterPath path;
        path.addRoundedRect(cut.adjusted(inset, inset, -inset, -inset), kCutOutCornerPixels,
                            kCutOutCornerPixels);
        painter.fillPath(path, Qt::white);
    }
    return image;
}

std::optional<PrintPage::Result> PrintPage::build(const Settings& settings) {
    const double pixels = settings.resolution / kMillimetresPerInch;
    const double printWidth = settings.paperWidth * pixels;
    const double printHeight = settings.paperHeight * pixels;
    std::optional<QImage> page = bitmap(printWidth, printHeight);
    if (!page) {
        return std::nullopt;
    }
    page->fill(Qt::white);
    const std::optional<QImage> panelImage = panel(settings);
    if (!panelImage) {
        return std::nullopt;
    }
    const std::vector<QRectF> rows = normalisedTable(settings.fullKeyboard);
    const double spread = settings.spread * pixels;
    const double panelX = rows[1].x() * pixels;
    const double panelY = rows[1].y() * pixels;
    const double marginX = settings.withMargins ? settings.leftMargin * pixels : 0.0;
    const double marginY = settings.withMargins ? settings.topMargin * pixels : 0.0;
    const double offsetX = settings.offsetX * pixels;
    const double offsetY = settings.offsetY * pixels;
    // A square page counts as landscape and is not turned.
    const bool landscape = printWidth >= printHeight;
    {
        // The block ends the painter before the page is copied into the result.
        QPainter painter(&*page);
        if (landscape) {
            // Subtracting the spread puts the panel's true edge, not the bitmap's, at its place on
            // the sheet.
            painter.drawImage(
                QPointF(panelX - spread + marginX + offsetX, panelY - spread + marginY + offsetY),
                *panelImage);
        } else {
            // Turned clockwise: the function row faces the page's right side.
            const QImage turned = panelImage->transformed(QTransform().rotate(90));
            // After the turn the panel's left edge faces the top of the page, so panelX becomes
            // the vertical distance. panelY serves as the left distance because the sheet leaves
            // 28.24 mm both above and below the panel. The margins and offsets stay tied to the
            // page's own axes.
            painter.drawImage(
                QPointF(panelY - spread + marginY + offsetX, panelX - spread + marginX + offsetY),
                turned);
        }
    }
    // Rounded up to whole millimetres, so paper given as 209.97 mm still takes a 210 mm sheet.
    const double paperW = std::ceil(printWidth / pixels);
    const double paperH = std::ceil(printHeight / pixels);
    const QRectF& sheet = rows[0];
    // Portrait compares the sheet turned. On 420 x 297 mm paper the 419.1 mm wide sheet fits and
    // the 508 mm one does not.
    const bool fits = landscape ? sheet.width() <= paperW && sheet.height() <= paperH
                                : sheet.width() <= paperH && sheet.height() <= paperW;
    return Result{*page, fits ? AppError::NoError : AppError::BadDevice};
}

}  // namespace kalvero
