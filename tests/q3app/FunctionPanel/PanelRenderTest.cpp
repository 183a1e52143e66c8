/*
 * Builds the dashboard panels one after another on fresh test windows, saves an image of each and
 * measures its texts against the widgets that hold them. A keyboard is connected and given some
 * state first, so the panels have values to show. A table pairs each image name with a function
 * that creates and initialises one panel. The loops set the theme and language in AppParam before
 * calling that function, since both must be in place when the widgets are built.
 */
#include <QAbstractButton>
#include <QFontMetricsF>
#include <functional>

#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "q3app/FunctionPanel/DashboardLayout.h"
#include "q3app/FunctionPanel/DashboardTestSupport.h"
#include "q3app/FunctionPanel/PanelBatteryController.h"
#include "q3app/FunctionPanel/PanelDeviceController.h"
#include "q3app/FunctionPanel/PanelHeatmapController.h"
#include "q3app/FunctionPanel/PanelLedController.h"
#include "q3app/FunctionPanel/PanelWirelessController.h"

namespace kalvero::test {
namespace {

// Every panel in both themes and both languages: rendered to PNG for a look,
// and every text it shows fits its field or button.
class PanelRenderTest : public DashboardTest {
  protected:
    void expectTextsFit(QWidget& panel, const std::string& name) {
        for (const ZTTextField* field : panel.findChildren<ZTTextField*>()) {
            // Hidden fields are skipped, judged relative to the panel because the panel itself
            // need not be on screen.
            if (field->isVisibleTo(&panel) && !field->text().isEmpty()) {
                const double width = QFontMetricsF(field->font()).horizontalAdvance(field->text());
                EXPECT_LE(width, field->width() - 2) << name << ": " << field->text().toStdString();
            }
        }
        // Every item of a pop-up fits beside its arrow.
        for (const ZTPopupButton* popup : panel.findChildren<ZTPopupButton*>()) {
            // Items that are not currently selected are measured too, since each can become the
            // shown one. 30 pixels of the width are kept free for the arrow.
            for (int i = 0; i < popup->count(); ++i) {
                const double width =
                    QFontMetricsF(popup->font()).horizontalAdvance(popup->itemText(i));
                EXPECT_LE(width, popup->width() - 30)
                    << name << ": " << popup->itemText(i).toStdString();
            }
        }
        // Unlike the fields, buttons are measured even while hidden, so a caption that appears
        // only in another state has to fit as well.
        for (const QAbstractButton* button : panel.findChildren<QAbstractButton*>()) {
            const double width = QFontMetricsF(button->font()).horizontalAdvance(button->text());
            EXPECT_LE(width, button->width() - 8) << name << ": " << button->text().toStdString();
        }
    }
};

TEST_F(PanelRenderTest, PanelsFitInBothThemesAndLanguages) {
    connectKeyboard("Q4HA110101");
    control("battery", {64});
    control("pairing", {1, 0, 1, 0});
    control("slot", {2});
    const auto keys = buttonKeys();
    // The twelve keys get falling values, from 1000 for the first to 230 for the last. The limit
    // of 12 also keeps the unsigned subtraction from going below zero.
    for (std::size_t i = 0; i < 12 && i < keys.size(); ++i) {
        control("press", {keys[i], static_cast<std::int64_t>(1000 - 70 * i)});
    }
    using Maker = std::function<std::unique_ptr<QObject>(QWidget*)>;
    // The panel classes differ, so the makers hand them back as QObject, whose virtual destructor
    // lets the loop destroy each one properly.
    const std::pair<std::string, Maker> panels[] = {
        {"device",
         [this](QWidget* pane) {
             // The window is read through `this` at the time of the call. The loop replaces it for
             // every shot, so a pointer captured when the table was built would dangle.
             auto panel = std::make_unique<q3::PanelDeviceController>(pane, window.get());
             panel->initControler();
             return std::unique_ptr<QObject>(std::move(panel));
         }},
        {"heatmap",
         [this](QWidget* pane) {
             auto panel = std::make_unique<q3::PanelHeatmapController>(pane, window.get());
             panel->initControler();
             return std::unique_ptr<QObject>(std::move(panel));
         }},
        {"battery",
         [](QWidget* pane) {
             auto panel = std::make_unique<q3::PanelBatteryController>(pane);
             panel->initControler();
             return std::unique_ptr<QObject>(std::move(panel));
         }},
        {"led-q4",
         [](QWidget* pane) {
             auto panel = std::make_unique<q3::PanelLedController>(pane);
             panel->initControler();
             return std::unique_ptr<QObject>(std::move(panel));
         }},
        {"led-full",
         [this](QWidget* pane) {
             // The series is changed only while this panel is built and initialised, then put
             // back. Otherwise the panels that follow, and the next round's \"led-q4\", would be
             // built for the wrong series.
             keyboard->keyboardSeries = Q3_KeyboardSeries::Q3;
             auto panel = std::make_unique<q3::PanelLedController>(pane);
             panel->initControler();
             keyboard->keyboardSeries = Q3_KeyboardSeries::Q4;
             return std::unique_ptr<QObject>(std::move(panel));
         }},
        {"wireless",
         [this](QWidget* pane) {
             auto panel = std::make_unique<q3::PanelWirelessController>(pane, window.get());
             panel->initControler();
             return std::unique_ptr<QObject>(std::move(panel));
         }},
    };
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            AppParam::appTheme = theme;
            AppParam::appLanguage = language;
            for (const auto& [name, make] : panels) {
                // A pane of the current theme, as the window builds it.
                window = std::make_unique<PanelTestWindow>();
                // The panel lives for one pass of the loop, so it is gone before the next pass
                // replaces the window and pane it was built on.
                auto panel = make(window->pane.get());
                const std::string shot = "panel-" + name +
                                         (theme == AppTheme::Dark ? "-dark" : "-light") +
                                         (language == AppLanguage::Japanese ? "-ja" : "-en");
                renderToPng(*window->pane, shot);
                expectTextsFit(*window->pane, shot);
            }
        }
    }
}

}  // namespace
}  // namespace kalvero::test
