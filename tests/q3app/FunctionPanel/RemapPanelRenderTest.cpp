/*
 * Draws the whole remap panel into an image once for each pair of theme and language and checks
 * that it fits. Text widths are measured with each widget's own font, while the list ground is
 * read back from the rendered pixels. Theme and language are globals that SetUp resets, so they
 * are set after it and before the panel is built.
 */
#include <QFontMetricsF>
#include <QPushButton>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "RemapPanelFixture.h"
#include "platform/ui/QtColor.h"

namespace kalvero::test {
namespace {

// Every text of the panel fits its view, and the lists paint the theme's
// list ground, in both themes and both languages.
TEST_F(RemapPanelTest, RendersInBothThemesAndLanguages) {
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            const std::string name = std::string("remap-panel-") +
                                     (theme == AppTheme::Dark ? "dark" : "light") +
                                     (language == AppLanguage::Japanese ? "-ja" : "-en");
            SCOPED_TRACE(name);
            // Every pass starts from a new fixture state, since a panel built for the previous
            // theme or language must not be drawn again.
            TearDown();
            SetUp();
            AppParam::appTheme = theme;
            AppParam::appLanguage = language;
            // The large pane of the main window's strip.
            QWidget pane;
            pane.resize(1120, 280);
            QPalette paneGround = pane.palette();
            paneGround.setColor(
                QPalette::Window,
                platform::toQColor(theme == AppTheme::Dark ? AppParam::MainBackgroundColorDark
                                                           : AppParam::MainBackgroundColorLight));
            pane.setPalette(paneGround);
            pane.setAutoFillBackground(true);
            // Replaces the panel from SetUp, which has no parent, by one inside the pane. It has
            // to come before connectKeyboard, which sets up whichever panel is current.
            panel = std::make_unique<PanelRemapController>(&pane);
            connectKeyboard("Q4HA1E1102");
            // A selected row puts the selection colours into the picture as well.
            panel->remapBasicList->selectRow(4);
            const QImage image = renderToPng(pane, name);

            for (ZTTextField* field : {panel->remapTitle, panel->remapBasicTitle,
                                       panel->remapModifierTitle, panel->remapMultimediaTitle,
                                       panel->remapFunctionTitle, panel->remapUserPresetTitle,
                                       panel->remapMacroTitle, panel->remapMacroEnableTitle}) {
                const double needed = QFontMetricsF(field->font()).horizontalAdvance(field->text());
                // Two pixels are kept free: a field 100 wide may hold a text of at most 98.
                EXPECT_LE(needed, field->width() - 2) << field->text().toStdString();
            }
            for (ZTButton* button : {panel->buttonMacroEdit, panel->buttonShortcutEdit}) {
                // Buttons need more room than fields, 8 pixels in all, for their border.
                EXPECT_LE(QFontMetricsF(button->font()).horizontalAdvance(button->text()),
                          button->width() - 8)
                    << button->text().toStdString();
            }
            const QColor ground =
                platform::toQColor(theme == AppTheme::Dark ? AppParam::TableViewBackColorDark
                                                           : AppParam::TableViewBackColorLight);
            const QRect list = panel->remapUserPresetScroll->geometry();
            // The preset list has no rows here, so a point 4 pixels above its lower edge shows
            // bare ground and no text.
            EXPECT_TRUE(pixelIs(image, list.center().x(), list.bottom() - 4, ground));
            // The titles of neighbouring lists never overlap; the panel fits its pane.
            EXPECT_LT(panel->remapBasicTitle->geometry().right(), panel->remapModifierTitle->x());
            EXPECT_TRUE(pane.rect().contains(panel->view->geometry()));
            // The pane is local to this pass, while the panel is a fixture member that would
            // otherwise outlive it until the next TearDown.
            panel.reset();  // before its pane
        }
    }
}

}  // namespace
}  // namespace kalvero::test
