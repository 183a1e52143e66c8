/*
 * Draws the mouse's sensor and LED tabs in four variants, a dark and a light palette in English
 * and in Japanese, and saves a picture of both tabs for each. The mouse is connected first, and
 * palette and language are set before the controllers of a variant are built, so both are in force
 * while the views fill. Texts are measured once a view is shown, and the LED picture is also
 * sampled for a colour.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "CommonSource/Controls/ZTColorButton.h"
#include "q2app/FunctionTab/FunctionMLedSettingController.h"
#include "q2app/FunctionTab/FunctionMSensorSettingController.h"
#include "q2app/FunctionTab/MouseTabRig.h"

namespace kalvero::q2::test {
namespace {

// Every caption and button title of the tab fits its control.
void expectTextsFit(QWidget& view, const std::string& variant) {
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        // Hidden labels may hold a text that has no room, so they are not measured.
        if (!label->isHidden() && !label->text().isEmpty()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << variant << ": " << label->text().toStdString();
        }
    }
    for (const QPushButton* button : view.findChildren<QPushButton*>()) {
        if (!button->isHidden() && !button->text().isEmpty()) {
            // The title shares the button with its icon: a button 100 wide with a 16 wide icon
            // leaves 100 - 16 - 4 = 80 for the text.
            const int room =
                button->width() - (button->icon().isNull() ? 0 : button->iconSize().width()) - 4;
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room)
                << variant << ": " << button->text().toStdString();
        }
    }
}

class MouseTabRender : public MouseTabTest {};

TEST_F(MouseTabRender, TabsInBothThemesAndLanguages) {
    connect(kMouse1013);
    const QPalette original = QApplication::palette();
    for (const bool dark : {true, false}) {
        QPalette palette = original;
        palette.setColor(QPalette::Window, dark ? QColor(26, 26, 26) : QColor(236, 236, 236));
        QApplication::setPalette(palette);
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            AppParam::appLanguage = language;
            const std::string variant = std::string(dark ? "dark" : "light") + "-" +
                                        (language == AppLanguage::Japanese ? "ja" : "en");
            QWidget body;
            body.resize(1000, 560);
            body.setAutoFillBackground(true);
            body.setPalette(QPalette(QColor(26, 26, 26)));
            FunctionMSensorSettingController sensor(&body);
            sensor.keyboardView()->setGeometry(0, 0, 1000, 560);
            sensor.initSetting();
            sensor.keyboardView()->show();
            expectTextsFit(*sensor.keyboardView(), "sensor " + variant);
            kalvero::test::renderToPng(body, "mouse-sensor-" + variant);
            // Both views fill the same rectangle of the body, so this one must go before the LED
            // picture is taken.
            sensor.keyboardView()->hide();

            FunctionMLedSettingController led(&body);
            led.keyboardView()->setGeometry(0, 0, 1000, 560);
            led.initSetting();
            led.keyboardView()->show();
            expectTextsFit(*led.keyboardView(), "LED " + variant);
            const QImage picture = kalvero::test::renderToPng(body, "mouse-led-" + variant);
            // The red colour button is drawn in its colour.
            const QWidget* red = led.colorButtonList()[1];
            // The button's geometry is relative to its parent; it serves as a point of the body's
            // picture because the view lies at 0, 0.
            EXPECT_EQ(picture.pixelColor(red->geometry().center()), QColor(255, 0, 0)) << variant;
        }
    }
    // The palette belongs to the application and would otherwise reach later tests.
    QApplication::setPalette(original);
}

}  // namespace
}  // namespace kalvero::q2::test
