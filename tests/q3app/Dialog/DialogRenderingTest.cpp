/*
 * Builds a set of dialogs in each pairing of two themes and two languages, writes every window to
 * a PNG and checks that its texts fit their controls. Theme, language and the other settings are
 * globals, so each is set before the dialog it is meant for is built or filled. Thirteen windows
 * in four rounds give 52 pictures, and a window's name plus the round's suffix tells them apart in
 * pictures and failure messages.
 */
#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Utility/MacroWords.h"
#include "q3app/Dialog/DialogAccessorySettings.h"
#include "q3app/Dialog/DialogDeviceReset.h"
#include "q3app/Dialog/DialogEcoModeCustom.h"
#include "q3app/Dialog/DialogEditText.h"
#include "q3app/Dialog/DialogFirmwareCheck.h"
#include "q3app/Dialog/DialogMacroEditor.h"
#include "q3app/Dialog/DialogMacroEditorEvent.h"
#include "q3app/Dialog/DialogProfileManager.h"
#include "q3app/Dialog/DialogSettings.h"
#include "q3app/Dialog/DialogShortcutEditor.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "q3app/Dialog/MacroParamManager.h"

namespace kalvero::test {
namespace {

// Every text of a dialog fits its control, in both languages.
void expectTextsFit(QWidget& window, const std::string& name) {
    // Labels showing a picture have no text to measure, and wrapped ones may break a long text
    // over several lines, so one line's width proves nothing. EXPECT lets the remaining labels be
    // checked after a failure.
    for (const auto* label : window.findChildren<QLabel*>()) {
        if (label->pixmap().isNull() && !label->wordWrap()) {
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
                << name << ": " << label->text().toStdString();
        }
    }
    for (const auto* button : window.findChildren<QAbstractButton*>()) {
        // A radio button loses more width to its indicator than other buttons do to their edges:
        // at 100 pixels wide, 80 are left for the text against 92.
        const int room = button->width() - (dynamic_cast<const ZTRadioButton*>(button) ? 20 : 8);
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), room)
            << name << ": " << button->text().toStdString();
    }
}

class DialogRenderingTest : public DialogTest {};

TEST_F(DialogRenderingTest, DialogsInBothThemesAndLanguages) {
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            useTheme(theme);
            AppParam::appLanguage = language;
            // For example "-dark-ja", which turns "settings" into "settings-dark-ja".
            const std::string suffix = std::string(theme == AppTheme::Dark ? "-dark" : "-light") +
                                       (language == AppLanguage::Japanese ? "-ja" : "-en");
            DialogEditText text;
            text.editTextTitle = Theme::localized("MacroEditorMacroName").toStdString();
            text.setDialogEditText("Rename", "Keyboard", DialogEditText::EditMode::Ascii16);
            DialogShortcutEditor shortcut;
            DialogMacroEditorEvent delay(MacroEventType::delay, 30, MacroEventDelayUnit::ms,
                                         DialogMacroEditorEvent::EventMode::add);
            DialogMacroEditorEvent keyForm(MacroEventType::down, std::nullopt, std::nullopt,
                                           DialogMacroEditorEvent::EventMode::add);
            // The editor opens on macro 0, which is filled beforehand with key events and with
            // delays in both milliseconds and seconds.
            auto manager = std::make_shared<MacroParamManager>(8, 48);
            manager->setMacro(0, macro("A+ 250ms A- #+E9 2s #-E9"));
            DialogMacroEditor editor(manager, 0);
            DialogAccessorySettings spacer;
            spacer.InitDialogItem();
            // A byte no spacer has: no radio on.
            AppParam::spacerSetting = static_cast<Q3_SpacerSetting>(7);
            DialogAccessorySettings spacerUnknown;
            spacerUnknown.InitDialogItem();
            // Put back for the next round, whose first spacer dialog takes the value left here.
            AppParam::spacerSetting = Q3_SpacerSetting::None;
            DialogFirmwareCheck notice;
            DialogEcoModeCustom eco;
            DialogDeviceReset reset;
            DialogProfileManager profiles;
            AppParam::KeyboardTopPanelCustomSupport = true;
            q3::DialogSettings settings;
            settings.InitDialogItem();
            // The first settings dialog is already filled with custom panel support on, so this
            // change reaches only the second one.
            AppParam::KeyboardTopPanelCustomSupport = false;
            q3::DialogSettings settingsNoPanel;
            settingsNoPanel.InitDialogItem();
            // The list only borrows the windows, so it must not outlive the dialogs built above.
            const std::pair<QWidget*, std::string> windows[] = {
                {text.window(), "edit-text"},
                {shortcut.window(), "shortcut"},
                {delay.window(), "event-delay"},
                {keyForm.window(), "event-key"},
                {editor.window(), "macro-editor"},
                {spacer.window(), "spacer"},
                {spacerUnknown.window(), "spacer-unknown"},
                {notice.window(), "firmware-notice"},
                {eco.window(), "eco-mode"},
                {reset.window(), "device-reset"},
                {profiles.window(), "profile-manager"},
                {settings.window(), "settings"},
                {settingsNoPanel.window(), "settings-no-panel"}};
            for (const auto& [window, name] : windows) {
                renderToPng(*window, name + suffix);
                expectTextsFit(*window, name + suffix);
            }
        }
    }
}

}  // namespace
}  // namespace kalvero::test
