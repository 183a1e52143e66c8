/*
 * Runs the modal settings window on live parameters: panel colour, panel mode and picture edits
 * reach AppParam as they happen, while refresh timing, interval and blur stay in the dialog until
 * pushOK. The constructor builds the widgets and takes a snapshot of AppParam, and InitDialogItem
 * then fills texts and control states from that snapshot. Each click handler updates the parameter
 * first and the keyboard view after it, so a redraw runs with the new value. pushCancel rolls back
 * from the snapshot, so handlers must leave the saved values alone. Keyboard and main view are
 * guarded pointers, tested before use because either may be missing.
 */
#include "q3app/Dialog/DialogSettings.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/MaskView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTCheckBoxCell.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UrlOpener.h"
#include "q3app/Dialog/ColorButton.h"
#include "q3app/KeyboardView/KeyboardViewController.h"

namespace kalvero::q3 {
namespace {

using platform::makeChild;

constexpr int kMargin = 28;
constexpr int kIndent = kMargin + 12;
constexpr int kLabelWidth = 170;
constexpr int kFieldX = kIndent + kLabelWidth;
constexpr int kEditWidth = 92;
// Width left between the label column and the edit button, with a gap of 8: 560 - 28 - 92 - 8 -
// 210 = 222. A path field therefore spans x 210 to 432 and its edit button starts at 440.
constexpr int kFieldWidth = DialogSettings::kWidth - kMargin - kEditWidth - 8 - kFieldX;
constexpr int kRow = 34;
constexpr int kGroupGap = 18;
constexpr int kButtonWidth = 130;
constexpr int kButtonHeight = 34;
// The panel crop of a keyboard whose case has no size.
constexpr double kDefaultPanelAspectX = 288;
constexpr double kDefaultPanelAspectY = 100;
const platform::Color kDisabledSwatch = platform::Color::fromBytes(160, 160, 160, 1.0);

// The height is kRow - 6 = 28, the same as the path fields and edit buttons, so a caption and the
// controls given the same y line up.
template <class Label>
Label* makeText(QWidget* parent, int x, int y, int width, int size, bool bold) {
    auto* label = makeChild<Label>(parent);
    label->setGeometry(x, y, width, kRow - 6);
    label->setFont(bold ? platform::UiFont::bold(size) : platform::UiFont::system(size));
    return label;
}

ZTTextField* makePathField(QWidget* parent, int y) {
    auto* field = makeChild<ZTTextField>(parent);
    field->setGeometry(kFieldX, y, kFieldWidth, 28);
    field->setSelectable(true);
    return field;
}

ZTButton* makeEditButton(QWidget* parent, int y) {
    auto* button = makeChild<ZTButton>(parent);
    button->setGeometry(DialogSettings::kWidth - kMargin - kEditWidth, y, kEditWidth, 28);
    return button;
}

// A plain QWidget paints no background of its own, so the rule shows only because auto-fill is on
// and the Window role holds the line's colour. The theme is read once, when the line is made.
QWidget* makeLine(QWidget* parent, int y) {
    auto* line = makeChild<QWidget>(parent);
    line->setGeometry(kMargin, y, DialogSettings::kWidth - 2 * kMargin, 1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window,
                     Theme::isDark() ? QColor(90, 90, 90) : QColor(200, 200, 200));
    line->setPalette(palette);
    return line;
}

}  // namespace

// The height of 600 is provisional; buildLayout shrinks the window to its content. The widgets
// must exist before the rest of the body runs, because it writes straight into them.
DialogSettings::DialogSettings(KeyboardViewController* keyboardView, QWidget* mainView)
    : ThemedDialog(QSize(kWidth, 600)),
      keyboardView_(keyboardView),
      mainView_(mainView),
      background_("AppBackgroundImage.png", AppParam::appBackgroundImagePath,
                  AppParam::appBackgroundImageRect),
      panel_("PanelImage.png", AppParam::appPanelImagePath, AppParam::appPanelImageRect) {
    buildLayout();
    if (const auto close = platform::ImageLibrary::themed("icon-close@2x.png", Theme::isDark())) {
        settingCloseBtn->setImage(*close);
    }
    backImagePath->clear();
    panelImagePath->clear();
    defaultColorCheckbox->setChecked(false);
    defaultColorCheckbox->changeTextColorGrayout = true;
    if (ZTCheckBoxCell* cell = defaultColorCheckbox->checkBoxCell()) {
        cell->changeTextColorGrayout = true;
    }

    // From here on the members hold the state at opening. _UseDefaultColor keeps that value until
    // pushOK, whatever the check box shows meanwhile, because pushCancel derives the panel mode
    // from it.
    _UseDefaultColor = AppParam::KeyboardTopPanel == WapllPaperType::PanelColor;
    _PanelColor = AppParam::KeyboardBackgroundColor;
    // _PanelColor follows every pick in the colour panel, so the colour at opening needs a second
    // copy for pushCancel.
    _BaccupPanelColor = _PanelColor;
    _RefreshTiming = AppParam::KeyboardRefreshTiming;
    // The parameter is in milliseconds and the menu in whole seconds. The integer division drops a
    // remainder: 3500 becomes 3, and pushOK would store it as 3000.
    _RefreshRate = AppParam::KeyboardRefreshRate / 1000;
    _AppBackgroundImageBlur = AppParam::appBackgroundImageBlur;
    _AppPanelImageBlur = AppParam::appPanelImageBlur;
    colorPanelButton->buttonColor = _PanelColor;
    // Taken before any edit, because showCaseColour and showPanelPicture both overwrite the
    // parameter.
    _KeyboardWallpaperSwitch = AppParam::KeyboardWallpaperSwitch;

    // A source path shows only when its picture exists.
    if (background_.backUp()) {
        backImagePath->setStringValue(QString::fromStdString(AppParam::appBackgroundImagePath));
    }
    if (panel_.backUp()) {
        panelImagePath->setStringValue(QString::fromStdString(AppParam::appPanelImagePath));
    }
}

DialogSettings::~DialogSettings() = default;

// Places everything by absolute coordinates with y as a running cursor. An argument such as "y +=
// kRow" moves to the next row, and the widgets after it reuse y to share that row, so the
// statements can't be reordered freely. The first rows fall at 58, 88, 112, 138, 176 and 210. A
// row added in the middle pushes down all that follows, including the buttons and the window's
// height.
void DialogSettings::buildLayout() {
    QWidget* body = window();
    baseView = makeChild<BackgroundView>(body, QRect(QPoint(0, 0), body->size()));
    baseView->backgroundColor = AppParam::themed(AppParam::MessageBackgroundColorLight,
                                                 AppParam::MessageBackgroundColorDark);
    settingCloseBtn = makeChild<ZTIconButton>(baseView);
    settingCloseBtn->setGeometry(kWidth - 44, 12, 28, 28);
    rerirezSettingDigTitle =
        makeText<ZTLabel>(baseView, kMargin, 16, kWidth - 2 * kMargin - 40, 18, true);

    int y = 58;
    titleGroupAbout = makeText<ZTLabel>(baseView, kMargin, y, kWidth - 2 * kMargin, 15, true);
    rerirezSettingInformationAppName =
        makeText<ZTLabel>(baseView, kIndent, y += kRow - 4, kWidth - kIndent - kMargin, 13, false);
    rerirezSettingInformationCopyright =
        makeText<ZTLabel>(baseView, kIndent, y += kRow - 10, kWidth - kIndent - kMargin, 12, false);
    rerirezSettingInformationDownloadPage =
        makeChild<ZTLinkView>(baseView, QRect(kIndent, y += kRow - 8, 300, 24));

    titleGroupInterface = makeText<ZTLabel>(baseView, kMargin, y += kRow + 4, 300, 15, true);
    titleBackImagePath = makeText<ZTLabel>(baseView, kIndent, y += kRow, kLabelWidth, 13, false);
    backImagePath = makePathField(baseView, y);
    backImageEditButton = makeEditButton(baseView, y);

    lineDevice = makeLine(baseView, y += kRow + kGroupGap / 2);
    titleGroupDevice = makeText<ZTLabel>(baseView, kMargin, y += kGroupGap / 2, 300, 15, true);
    titlePanelColor = makeText<ZTLabel>(baseView, kIndent, y += kRow, kLabelWidth, 13, false);
    colorPanelButton = makeChild<ColorButton>(baseView);
    colorPanelButton->setGeometry(kFieldX, y + 2, 56, 24);
    defaultColorCheckbox = makeChild<ZTCheckBox>(baseView);
    defaultColorCheckbox->setGeometry(kFieldX + 72, y, kWidth - kMargin - kFieldX - 72, 28);
    titlePanelImage = makeText<ZTLabel>(baseView, kIndent, y += kRow + 4, kLabelWidth, 13, false);
    panelImagePath = makePathField(baseView, y);
    panelImageEditButton = makeEditButton(baseView, y);

    lineRefresh = makeLine(baseView, y += kRow + kGroupGap / 2);
    titleGroupRefresh = makeText<ZTLabel>(baseView, kMargin, y += kGroupGap / 2, 300, 15, true);
    titleAutoRefresh = makeText<ZTLabel>(baseView, kIndent, y += kRow, kLabelWidth, 13, false);
    // The space right of the labels is split in two: (560 - 28 - 210) / 2 = 161. Each radio button
    // is 153 wide, which leaves a gap of 8 after it.
    const int radioWidth = (kWidth - kMargin - kFieldX) / 2;
    autoRefreshRadio1 = makeChild<ZTRadioButton>(baseView);
    autoRefreshRadio1->setGeometry(kFieldX, y, radioWidth - 8, 28);
    autoRefreshRadio2 = makeChild<ZTRadioButton>(baseView);
    autoRefreshRadio2->setGeometry(kFieldX + radioWidth, y, radioWidth - 8, 28);
    titleRefreshInterval =
        makeText<ZTLabel>(baseView, kIndent, y += kRow + 4, kLabelWidth, 13, false);
    refreshIntervalPopup = makeChild<ZTPopupButton>(baseView);
    refreshIntervalPopup->setGeometry(kFieldX, y, 100, 28);
    // Item i stands for i + 1 seconds. InitDialogItem subtracts the one and pushOK adds it again,
    // so a change to the list's start or step must be made in all three places.
    for (int seconds = 1; seconds <= kIntervals; ++seconds) {
        refreshIntervalPopup->addItem(QString::number(seconds));
    }

    // With the last row at y = 458 the buttons start at 518, and the window becomes 518 + 34 + 24
    // = 576 high.
    const int buttonTop = y + kRow + 26;
    buttonCancel = makeChild<ZTButton>(baseView);
    // Both buttons are measured from the right margin: Cancel covers x 260 to 390 and OK 402 to
    // 532, 12 apart.
    buttonCancel->setGeometry(kWidth - kMargin - 2 * kButtonWidth - 12, buttonTop, kButtonWidth,
                              kButtonHeight);
    buttonOK = makeChild<ZTButton>(baseView);
    buttonOK->setGeometry(kWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    const QSize size(kWidth, buttonTop + kButtonHeight + 24);
    // baseView was created at the provisional size and no layout manager ties it to the body, so
    // both are resized.
    body->resize(size);
    baseView->resize(size);

    // Binds a button to a member function. QAbstractButton::clicked is not emitted by setChecked,
    // so the code can set check boxes and radio buttons without running their handlers. With this
    // as the context object, the connection ends with the dialog.
    const auto on = [this](QAbstractButton* sender, void (DialogSettings::*handler)()) {
        QObject::connect(sender, &QAbstractButton::clicked, this,
                         [this, handler] { (this->*handler)(); });
    };
    on(colorPanelButton, &DialogSettings::pushPanelColor);
    on(defaultColorCheckbox, &DialogSettings::checkDefaultColor);
    on(autoRefreshRadio1, &DialogSettings::pushRadioFocus);
    on(autoRefreshRadio2, &DialogSettings::pushRadioAlways);
    on(backImageEditButton, &DialogSettings::backImageEdit);
    on(panelImageEditButton, &DialogSettings::panelImageEdit);
    on(buttonOK, &DialogSettings::pushOK);
    on(buttonCancel, &DialogSettings::pushCancel);
    // The close icon takes the same path as Cancel, so closing that way also undoes the live
    // changes.
    on(settingCloseBtn, &DialogSettings::pushCancel);
    setKeyButtons(buttonOK, buttonCancel);
}

// Brings the controls in line with the values the constructor saved. It can run again on the same
// dialog: a mask left by an earlier call is removed before enablePanelRows may create the next
// one.
void DialogSettings::InitDialogItem() {
    refreshIntervalPopup->setCurrentIndex(0);
    // Device reads of the polling wait through time-outs while the menu tracks.
    refreshIntervalPopup->menuWillOpen = [] { AppParam::sendBuffTimeoutLoopFourceWait = true; };
    refreshIntervalPopup->menuDidClose = [] { AppParam::sendBuffTimeoutLoopFourceWait = false; };
    applyTexts();

    autoRefreshRadio1->setChecked(_RefreshTiming == KeyRefreshTimig::Forground);
    autoRefreshRadio2->setChecked(_RefreshTiming == KeyRefreshTimig::Always);
    // This shows the saved mode without running checkDefaultColor, so opening the dialog changes
    // neither AppParam nor the keyboard view.
    defaultColorCheckbox->setChecked(_UseDefaultColor);
    // The settings loader keeps the rate within 1 to 10 s.
    refreshIntervalPopup->setCurrentIndex(
        static_cast<int>(std::clamp<std::int64_t>(_RefreshRate - 1, 0, kIntervals - 1)));

    // The widget is taken from its parent first, then deleted at the end of this block by the
    // unique_ptr. maskView is a QPointer and turns null by itself at that moment.
    if (maskView) {
        maskView->hide();
        maskView->setParent(nullptr);
        const std::unique_ptr<MaskView> removed(maskView.data());
    }
    // Comes last because it may store a new mask in maskView, which the block above would
    // otherwise remove at once.
    enablePanelRows(AppParam::KeyboardTopPanelCustomSupport);
}

void DialogSettings::applyTexts() {
    const auto text = [](QLabel* label, const char* key) { label->setText(Theme::localized(key)); };
    text(rerirezSettingDigTitle, "SettingsSettings");
    text(titleGroupAbout, "SettingsAbout");
    text(rerirezSettingInformationAppName, "SettingsKalveroSoftware");
    text(rerirezSettingInformationCopyright, "SettingsVerDanovikCorporation");
    // The link view takes its text and font through plain members, so the update() below is what
    // requests the repaint.
    rerirezSettingInformationDownloadPage->stringValue = Theme::localized("SettingsDownloadPage");
    rerirezSettingInformationDownloadPage->font = platform::UiFont::system(13);
    rerirezSettingInformationDownloadPage->delegate = this;
    rerirezSettingInformationDownloadPage->update();
    text(titleGroupInterface, "SettingsInterface");
    text(titleBackImagePath, "SettingsBackgroundImage");
    backImageEditButton->setText(Theme::localized("SettingsEdit"));
    text(titleGroupDevice, "SettingsDevice");
    text(titlePanelColor, "SettingsPanelColor");
    text(titlePanelImage, "SettingsPanelImage");
    defaultColorCheckbox->setText(Theme::localized("SettingsEnableDefaultColor"));
    panelImageEditButton->setText(Theme::localized("SettingsEdit"));
    text(titleGroupRefresh, "SettingsReflesh");
    text(titleAutoRefresh, "SettingsAutoRefresh");
    text(titleRefreshInterval, "SettingsRefreshIntervalSec");
    autoRefreshRadio1->setText(Theme::localized("SettingsOnFocus"));
    autoRefreshRadio2->setText(Theme::localized("SettingsAlways"));
    buttonOK->setText(Theme::localized("SettingsSave"));
    buttonCancel->setText(Theme::localized("Cancel"));
}

// Switches the panel colour and picture rows together, depending on whether the keyboard supports
// a custom panel. The check box, path field and edit button simply follow the flag, while the
// captions and the swatch need different calls for each state.
void DialogSettings::enablePanelRows(bool enable) {
    if (enable) {
        titleGroupDevice->setEnabled(true);
        titlePanelColor->setEnabled(true);
        titlePanelImage->setEnabled(true);
        colorPanelButton->setEnabled(true);
        colorPanelButton->mouseOverHilight = true;
    } else {
        titlePanelColor->setEnableWithStringColor(false);
        titlePanelImage->setEnableWithStringColor(false);
        colorPanelButton->setEnabled(false);
        // Only the painted colour turns grey. _PanelColor keeps the user's colour, so OK still
        // writes the real one back while the row is disabled.
        colorPanelButton->buttonColor = kDisabledSwatch;
        colorPanelButton->mouseOverHilight = false;
        maskView =
            makeChild<MaskView>(colorPanelButton, QRect(QPoint(0, 0), colorPanelButton->size()),
                                roundCorner::all, false);
        maskView->cornerRadius = 0;
        maskView->layer().cornerRadius = 0;
        maskView->show();
    }
    colorPanelButton->update();
    defaultColorCheckbox->setEnabled(enable);
    panelImagePath->setEnabled(enable);
    panelImageEditButton->setEnabled(enable);
}

// Used for a colour pick, a toggle of the default colour, a removed panel picture and Cancel. The
// switch is cleared even without a keyboard view, so the stored choice doesn't depend on the view
// being there.
void DialogSettings::showCaseColour() {
    AppParam::KeyboardWallpaperSwitch = false;
    if (keyboardView_) {
        keyboardView_->pushButtonCaseColor();
    }
}

// Sets both view buttons explicitly, so that the picture button ends checked and the colour button
// unchecked. The switch is set before updateKeyboardImage, so that redraw runs with the new value.
// Without a view only the parameter changes.
void DialogSettings::showPanelPicture() {
    if (keyboardView_) {
        keyboardView_->pushButtonPanelPictiure();
        keyboardView_->buttonPanelPicture->setChecked(true);
        AppParam::KeyboardWallpaperSwitch = true;
        keyboardView_->buttonCaseColor->setChecked(false);
        keyboardView_->updateKeyboardImage();
    } else {
        AppParam::KeyboardWallpaperSwitch = true;
    }
}

void DialogSettings::redrawMainView() {
    if (mainView_) {
        mainView_->update();
    }
}

// run() blocks until the panel closes, and events are handled meanwhile, so the keyboard can be
// unplugged during the call. The dialog object itself must outlive the call, because its members
// are used afterwards.
void DialogSettings::pushPanelColor() {
    const std::unique_ptr<platform::ColorPanel> panel = platform::ColorPanel::create();
    // A borrowed pointer, valid only while run() is active. It is reset right after, before the
    // early return below can destroy the panel and leave it dangling.
    runningColorPanel_ = panel.get();
    const platform::Color chosen = panel->run(window(), _PanelColor);
    runningColorPanel_ = nullptr;
    // Unplugging took the dialog away while the panel was up: nothing changes.
    if (window() == nullptr || !window()->isVisible()) {
        return;
    }
    _PanelColor = chosen;
    colorPanelButton->buttonColor = _PanelColor;
    colorPanelButton->update();
    // Closing the panel, even unchanged, chooses the user's colour.
    defaultColorCheckbox->setChecked(false);
    // Colour and mode are stored before the view is told to redraw. _BaccupPanelColor and
    // _UseDefaultColor stay untouched, so Cancel can still undo the pick.
    AppParam::KeyboardBackgroundColor = _PanelColor;
    AppParam::KeyboardTopPanel = WapllPaperType::UserColor;
    showCaseColour();
    if (keyboardView_) {
        keyboardView_->updateView();
    }
}

// Changes only the mode, not the colour: unticking the box returns to the user colour already in
// AppParam. _UseDefaultColor is left alone on purpose, since pushCancel needs its value from
// opening.
void DialogSettings::checkDefaultColor() {
    AppParam::KeyboardTopPanel =
        defaultColorCheckbox->isChecked() ? WapllPaperType::PanelColor : WapllPaperType::UserColor;
    showCaseColour();
    if (keyboardView_) {
        keyboardView_->updateView();
    }
}

// Both buttons are set, so exactly one is on even when the user clicks the one already chosen. The
// timing waits in _RefreshTiming for pushOK, which is why pushCancel has nothing to undo for it.
void DialogSettings::pushRadioFocus() {
    autoRefreshRadio1->setChecked(true);
    autoRefreshRadio2->setChecked(false);
    _RefreshTiming = KeyRefreshTimig::Forground;
}

void DialogSettings::pushRadioAlways() {
    autoRefreshRadio1->setChecked(false);
    autoRefreshRadio2->setChecked(true);
    _RefreshTiming = KeyRefreshTimig::Always;
}

void DialogSettings::backImageEdit() {
    // A free crop, blur offered.
    const SettingsPicture::Edit edit =
        background_.edit(*window(), 0, 0, true, DialogImageSelect::configurationApplication(),
                         _AppBackgroundImageBlur);
    if (edit == SettingsPicture::Edit::Unchanged) {
        return;
    }
    // A result of Chosen matches neither branch: the path text stays as it is, but the main view
    // is still redrawn.
    if (edit == SettingsPicture::Edit::Saved) {
        backImagePath->setStringValue(QString::fromStdString(AppParam::appBackgroundImagePath));
    } else if (edit == SettingsPicture::Edit::Removed) {
        backImagePath->clear();
    }
    redrawMainView();
}

void DialogSettings::panelImageEdit() {
    // The crop takes the shape of the connected keyboard's panel.
    double aspectX = kDefaultPanelAspectX;
    double aspectY = kDefaultPanelAspectY;
    // The cast gives null when no device is connected or it is of another type, and the default
    // shape of 288 by 100 then stays.
    if (const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device())) {
        const platform::Size frame = keyboard->caseFrame.size;
        // Both sides are replaced or neither, so a case of 320 by 0 still crops at 288 by 100. A
        // zero must not get through, because 0 by 0 asks for a free crop, as in backImageEdit.
        if (frame.width != 0 && frame.height != 0) {
            aspectX = frame.width;
            aspectY = frame.height;
        }
    }
    const SettingsPicture::Edit edit =
        panel_.edit(*window(), aspectX, aspectY, true,
                    DialogImageSelect::configurationApplication(), _AppPanelImageBlur);
    // Saved and Chosen both switch the keyboard to the picture, but only Saved has a new source
    // path to show. Removed falls back to the panel colour, as there is no picture left to
    // display.
    switch (edit) {
        case SettingsPicture::Edit::Unchanged:
            return;
        case SettingsPicture::Edit::Saved:
            panelImagePath->setStringValue(QString::fromStdString(AppParam::appPanelImagePath));
            showPanelPicture();
            return;
        case SettingsPicture::Edit::Chosen:
            showPanelPicture();
            return;
        case SettingsPicture::Edit::Removed:
            panelImagePath->clear();
            showCaseColour();
            return;
    }
}

// Writes what the dialog held back and repeats the colour and mode, which are already live.
// KeyboardWallpaperSwitch isn't written here because the edit handlers have kept it current.
// endModal comes last, so whoever waits for the result finds the parameters in place.
void DialogSettings::pushOK() {
    _UseDefaultColor = defaultColorCheckbox->isChecked();
    AppParam::KeyboardTopPanel =
        _UseDefaultColor ? WapllPaperType::PanelColor : WapllPaperType::UserColor;
    AppParam::KeyboardBackgroundColor = _PanelColor;
    AppParam::KeyboardRefreshTiming = _RefreshTiming;
    // The menu itself is the source here, not _RefreshRate: index 4 means 5 seconds and is stored
    // as 5000.
    AppParam::KeyboardRefreshRate = (refreshIntervalPopup->currentIndex() + 1) * 1000;
    background_.commit();
    AppParam::appBackgroundImageBlur = _AppBackgroundImageBlur;
    panel_.commit();
    AppParam::appPanelImageBlur = _AppPanelImageBlur;
    endModal(1);
}

// Restores the parameters and pictures first and the keyboard view last, so the view is not
// refreshed from values about to be replaced. Timing, interval and blur were never stored, so
// dropping the dialog's copies is enough.
void DialogSettings::pushCancel() {
    AppParam::KeyboardBackgroundColor = _BaccupPanelColor;
    AppParam::KeyboardTopPanel =
        _UseDefaultColor ? WapllPaperType::PanelColor : WapllPaperType::UserColor;
    // The pictures' sources and crops go back with the pictures themselves.
    background_.restore();
    panel_.restore();
    AppParam::KeyboardWallpaperSwitch = _KeyboardWallpaperSwitch;
    // The view has to return to what it showed at opening: the panel picture if the switch was on,
    // otherwise the case colour, where showCaseColour clears the switch once more.
    if (_KeyboardWallpaperSwitch) {
        if (keyboardView_) {
            keyboardView_->pushButtonPanelPictiure();
        }
    } else {
        showCaseColour();
    }
    endModal(0);
}

// The dialog sets itself as delegate of a single link, so the sender isn't checked. The address
// comes from the localized texts and can differ by language.
void DialogSettings::mouseUpLinkView(QWidget* /*id*/) {
    platform::UrlOpener::openWebAddress(Theme::localized("SettingsDownloadPageUrl"));
}

// The colour panel runs inside pushPanelColor, on top of this dialog, so it is closed before the
// base class handles the dialog itself. pushPanelColor then finds the window gone and discards the
// colour.
void DialogSettings::pluginOffWindowCloseNotification() {
    if (runningColorPanel_ != nullptr && runningColorPanel_->isVisible()) {
        runningColorPanel_->close();
    }
    ThemedDialog::pluginOffWindowCloseNotification();
}

}  // namespace kalvero::q3
