/*
 * Checks the helpers that set a picture's pixel ratio, style a button's title and tell dark mode
 * from light. The title test renders the button and searches the image for exact colours, so it
 * judges what is drawn and not what is stored. Widgets and palettes need the application object,
 * which the fixture asks for before each test.
 */
#include <gtest/gtest.h>

#include <QPalette>
#include <memory>

#include "CommonSource/Controls/ThemedButton.h"
#include "platform/ui/UiTestSupport.h"
#include "q2app/Device/UiParts/AppUtilUi.h"

namespace kalvero::q2 {
namespace {

class Q2AppUtilUi : public ::testing::Test {
  protected:
    void SetUp() override { test::uiApplication(); }
};

TEST_F(Q2AppUtilUi, APictureBecomesOnePointPerPixel) {
    // 144 pixels at ratio 2.0 measure 144 / 2 = 72 points; at one point per pixel the same pixels
    // measure 144.
    QImage retina(144, 144, QImage::Format_ARGB32);
    retina.setDevicePixelRatio(2.0);  // declared at 72 × 72 points
    ASSERT_EQ(retina.deviceIndependentSize(), QSizeF(72, 72));
    AppUtilUi::convertImageSizeToDpi72(retina);
    EXPECT_EQ(retina.deviceIndependentSize(), QSizeF(144, 144));
    EXPECT_EQ(retina.size(), QSize(144, 144));  // the pixels are untouched

    QImage none;
    AppUtilUi::convertImageSizeToDpi72(none);
    EXPECT_TRUE(none.isNull());
}

// A cell with a colour of its own, as the themed cells have.
class RedTitleCell : public ButtonCell {
  public:
    // Red differs from the white passed in later, so a title still drawn in the cell's own colour
    // would be found.
    QColor titleColor(const QAbstractButton&) const override { return Qt::red; }
};

// The columns of the rendered button that hold title pixels of the colour.
std::pair<int, int> titleColumns(ThemedButton& button, const QColor& color) {
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Without a match the result stays {width, -1}, so a negative last column means the colour is
    // absent. Edge pixels blended by antialiasing do not match exactly and are left out.
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST_F(Q2AppUtilUi, TheTitleTakesTheFontColourAndAlignment) {
    for (const auto alignment : {Qt::AlignRight, Qt::AlignLeft}) {
        ThemedButton button(nullptr, std::make_unique<RedTitleCell>());
        button.setText("Keyboards");
        button.resize(300, 30);
        AppUtilUi::setAlignmentButton(button, alignment, Qt::white);
        EXPECT_EQ(button.font().pixelSize(), 14);
        const auto [first, last] = titleColumns(button, Qt::white);
        ASSERT_GE(last, 0) << "no title in the given colour";
        // 150 is the middle of the 300-wide button: the whole title has to lie in one half.
        if (alignment == Qt::AlignRight) {
            EXPECT_GT(first, 150);
        } else {
            EXPECT_LT(last, 150);
        }
        EXPECT_EQ(titleColumns(button, Qt::red).second, -1);  // the cell's colour is overridden
    }
}

TEST_F(Q2AppUtilUi, DarkModeFollowsTheApplicationPalette) {
    // The palette belongs to the whole application, so it is put back at the end for later tests.
    const QPalette original = QGuiApplication::palette();
    for (const auto& [window, dark] : {std::pair{QColor(30, 30, 30), true},
                                       {QColor(236, 236, 236), false},
                                       {QColor(127, 127, 127), true}}) {
        QPalette palette = original;
        palette.setColor(QPalette::Window, window);
        QGuiApplication::setPalette(palette);
        EXPECT_EQ(AppUtilUi::isDarkMode(), dark) << window.name().toStdString();
    }
    QGuiApplication::setPalette(original);
}

}  // namespace
}  // namespace kalvero::q2
