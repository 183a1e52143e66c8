/*
 * Draws the dialogs in light and dark and in English and Japanese, and checks that their texts
 * fit. The test writes two keyboard profiles, then sets the palette and the language for each
 * combination and calls renderAll. That connects a keyboard, builds and draws the keyboard
 * dialogs, then does the same with a mouse, and finishes with the key capture. Palette, language
 * and device must be set before a dialog is built, so the dialogs are created by functions inside
 * the loops.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "CommonSource/Utility/AppParam.h"
#include "q2app/Dialog/DialogAppendKeyboard.h"
#include "q2app/Dialog/DialogCustomKeySetting.h"
#include "q2app/Dialog/DialogIndicatorLedSettings.h"
#include "q2app/Dialog/DialogMProfileLoad.h"
#include "q2app/Dialog/DialogMProfileSave.h"
#include "q2app/Dialog/DialogProfileFolderSelect.h"
#include "q2app/Dialog/DialogProfileLoad.h"
#include "q2app/Dialog/DialogProfileSave.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"
#include "q2app/XML/UserMProfile.h"
#include "q2app/XML/UserProfile.h"

namespace kalvero::q2::test {
namespace {

// Every dialog in both appearances and both languages, drawn to PNG files,
// with every caption and button title fitting its control.
class DialogRenderingTest : public Q2DialogTest {
  protected:
    // Set in the constructor because GoogleTest calls SetUp after it, so the base class finds the
    // flag already changed.
    DialogRenderingTest() { privateResources = false; }
    void TearDown() override {
        // Language and palette belong to the whole process and would otherwise carry over into
        // later tests. A default QPalette gives the application its standard colours back.
        kalvero::AppParam::appLanguage = AppLanguage::English;
        QApplication::setPalette(QPalette());
        Q2DialogTest::TearDown();
    }

    // Compares the width of each text in its own font with the width of its control. Labels that
    // wrap are skipped, since their text may be wider than one line.
    static void expectTextsFit(QWidget& window, const std::string& name) {
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && !label->wordWrap()) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                    << name << ": " << label->text().toStdString();
            }
        }
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            if (button->text().isEmpty()) {
                continue;
            }
            // Buttons need 8 pixels besides the text: a title 60 pixels wide needs a button of at
            // least 68.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
                << name << ": " << button->text().toStdString();
        }
    }

    // Draws one set of pictures for the palette and language in force. The suffix keeps the sets
    // apart, as in q2-load-dark-ja.
    void renderAll(const std::string& suffix) {
        std::vector<std::pair<std::string, std::function<std::unique_ptr<Q2Dialog>()>>> keyboard = {
            {"folder",
             [this] { return std::make_unique<DialogProfileFolderSelect>(user.path() + "/"); }},
            {"indicator", [] { return std::make_unique<DialogIndicatorLedSettings>(); }},
            {"append", [] { return std::make_unique<DialogAppendKeyboard>(""); }},
            {"save", [] { return std::make_unique<DialogProfileSave>(); }},
            {"load", [] { return std::make_unique<DialogProfileLoad>(); }},
        };
        // Needed on each call, because the previous one ended with the mouse connected.
        connectKeyboard();
        for (auto& [name, make] : keyboard) {
            auto dialog = make();
            // With a row selected, the load dialog is drawn with a profile's comment. The cast
            // gives null for the other dialogs, which are drawn as they open.
            if (auto* load = dynamic_cast<DialogProfileLoad*>(dialog.get())) {
                load->selectRow(0);
            }
            expectTextsFit(*dialog->window(), name);
            kalvero::test::renderToPng(*dialog->window(), "q2-" + name + suffix);
        }
        // From here on the mouse is the connected device, which the dialogs of the second list are
        // built for.
        connectMouse();
        std::vector<std::pair<std::string, std::function<std::unique_ptr<Q2Dialog>()>>> mouse = {
            {"msave", [] { return std::make_unique<DialogMProfileSave>(); }},
            {"mload", [] { return std::make_unique<DialogMProfileLoad>(); }},
        };
        for (auto& [name, make] : mouse) {
            auto dialog = make();
            expectTextsFit(*dialog->window(), name);
            kalvero::test::renderToPng(*dialog->window(), "q2-" + name + suffix);
        }
        const auto capture = DialogCustomKeySetting::loadUI();
        // Gives the capture some keys, so the field is measured and drawn with text in it.
        capture->customKeyCodeList = {0, 56, 59};
        capture->showCustomText();
        expectTextsFit(*capture->window(), "customkey");
        kalvero::test::renderToPng(*capture->window(), "q2-customkey" + suffix);
        capture->closeWindow();
    }
};

TEST_F(DialogRenderingTest, EveryDialogInBothAppearancesAndLanguages) {
    auto keyboard = connectKeyboard();
    keyboard->indicatorLedColor = AppParam::IndicatorColorCyan;
    // The comment is passed in its encoded form, with %20 for the space. This profile sorts before
    // Office, so it is the row that renderAll selects.
    ASSERT_EQ(UserProfile::Write(userFile("Gaming setup.prf"), keyboard->profileExt(), *keyboard,
                                 "For%20evenings"),
              AppError::NoError);
    ASSERT_EQ(UserProfile::Write(userFile("Office.prf"), keyboard->profileExt(), *keyboard, ""),
              AppError::NoError);
    // Two palettes and two languages make four calls of renderAll. Each draws five keyboard
    // dialogs, two mouse dialogs and the capture, 32 pictures in all.
    for (const bool dark : {false, true}) {
        QPalette palette;
        if (dark) {
            palette.setColor(QPalette::Window, QColor(40, 40, 40));
            palette.setColor(QPalette::WindowText, Qt::white);
        }
        QApplication::setPalette(palette);
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            kalvero::AppParam::appLanguage = language;
            renderAll(std::string(dark ? "-dark" : "-light") +
                      (language == AppLanguage::Japanese ? "-ja" : "-en"));
        }
    }
}

}  // namespace
}  // namespace kalvero::q2::test
