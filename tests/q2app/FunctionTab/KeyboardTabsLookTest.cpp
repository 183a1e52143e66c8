/*
 * Checks that titles on the three keyboard tabs fit their controls, and renders each tab to a PNG,
 * for two languages and two themes. Each of the four passes sets the global language and theme,
 * then builds the three controllers one after the other on the same body. Each tab's view is put
 * away before the next is drawn.
 */
#include <QFontMetrics>
#include <QPalette>
#include <QTest>

#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtColor.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/FunctionTab/FunctionApcSettingController.h"
#include "q2app/FunctionTab/FunctionGamingSettingController.h"
#include "q2app/FunctionTab/FunctionOtherSettingController.h"
#include "q2app/FunctionTab/KeyboardTabRig.h"

namespace kalvero::q2 {
namespace {

// Every title of the keyboard tabs fits its control in both languages and
// themes; the pictures are kept for a look.
class KeyboardTabsLookTest : public test::KeyboardTabTest {
  protected:
    void SetUp() override {
        connect();
        QWidget* body = window->mainView();
        // With this on, Qt fills the body with its palette's Window colour, so the rendered
        // pictures get the program's background and not the system's.
        body->setAutoFillBackground(true);
        QPalette ground = body->palette();
        ground.setColor(QPalette::Window, platform::toQColor(AppParam::BackgroundColor));
        body->setPalette(ground);
    }
    // Language and theme are static values that would otherwise carry over into whichever test
    // runs next.
    void TearDown() override {
        kalvero::AppParam::appLanguage = AppLanguage::English;
        kalvero::AppParam::appTheme = AppTheme::Dark;
    }

    // Measures with the control's own font; a text exactly as wide as the room still passes. The
    // caller subtracts the margins: a row 180 wide leaves 180 - 24 = 156.
    static void expectFits(const QWidget& control, const QString& text, int room) {
        EXPECT_LE(QFontMetrics(control.font()).horizontalAdvance(text), room) << text.toStdString();
    }
};

TEST_F(KeyboardTabsLookTest, TitlesFitInBothLanguagesAndThemes) {
    for (AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
        for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
            // Set before the controllers are built, so they are created under the new values. The
            // theme goes into both the common AppParam and the one of this namespace.
            kalvero::AppParam::appLanguage = language;
            kalvero::AppParam::appTheme = theme;
            AppParam::appTheme = theme;
            // Part of the PNG names, so the four passes do not overwrite each other's pictures.
            const std::string name =
                std::string(toName(language)) + "-" + std::string(toName(theme));

            FunctionApcSettingController apc(window->mainView());
            showPicture(*apc.keyboardView());
            apc.initSetting();
            apc.clickTabMenuItem(nullptr, FunctionItem::Separate);
            apc.showMenuView();
            for (const auto& cell : apc.apcLevelCells) {
                expectFits(*cell, cell->text(), cell->width() - 24);
            }
            for (const auto* row : apc.menuView->rows()) {
                expectFits(*row, *row->titleString, row->width() - 24);
            }
            kalvero::test::renderToPng(*window->mainView(), "q2-apc-tab-" + name);
            apc.showMenuView();
            // The controller lives until the end of the pass and shares the body with the next
            // ones, so its picture has to be hidden or it would appear in their renderings.
            apc.keyboardView()->hide();

            FunctionGamingSettingController lock(window->mainView());
            showPicture(*lock.keyboardView());
            lock.initSetting();
            // The title is measured as it stands after a click, not in its initial state.
            QTest::mouseClick(lock.keylockButton, Qt::LeftButton);
            expectFits(*lock.keylockButton, lock.keylockButton->text(),
                       lock.keylockButton->width() - 30);
            kalvero::test::renderToPng(*window->mainView(), "q2-key-lock-tab-" + name);
            lock.keyboardView()->hide();

            FunctionOtherSettingController other(window->mainView());
            other.initSetting();
            other.showMenuView(true);
            for (const auto* row : other.menuView->rows()) {
                expectFits(*row, *row->titleString, row->width() - 24);
            }
            kalvero::test::renderToPng(*window->mainView(), "q2-other-tab-" + name);
            // A second call closes the menu again.
            other.showMenuView(true);
        }
    }
}

}  // namespace
}  // namespace kalvero::q2
