/*
 * Builds the hub's settings window, fills it from values put into its public fields, and hands the
 * choices back through the same fields. The constructor lays out the controls and takes the
 * picture's backup; InitDialogItem() has to run after _Theme, _AppLanguage and _AutoStart are set,
 * because it copies them into the controls. Picture edits take effect while the window is open,
 * whereas the name, language, theme and auto start stay in the controls until pushOK() reads them.
 * pushOK() ends with 1, pushCancel() and closeAllWindow() with 0, which tells the opener whether
 * the fields hold new choices.
 */
#include "hub/DialogSettings.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <chrono>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Utility/AppParam.h"
#include "hub/InterAppRequest.h"
#include "platform/core/Clock.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero::hub {

namespace {

constexpr int kSettingsMargin = 28;
constexpr int kLabelWidth = 170;
// The vertical step of buildLayout(). makeText() takes 6 off it, so a label is 28 high like the
// fields beside it.
constexpr int kRow = 34;
constexpr double kSettingsCloseDelaySeconds = 0.5;

QLabel* makeText(QWidget* parent, int x, int y, int width, int size, bool bold) {
    auto* label = platform::makeChild<ZTLabel>(parent);
    label->setGeometry(x, y, width, kRow - 6);
    label->setFont(bold ? platform::UiFont::bold(size) : platform::UiFont::system(size));
    return label;
}

// The address is itself a localized text. The scheme is tested as well because a bare word such as
// "support" parses as a valid relative URL; without a scheme nothing is opened and nothing is
// reported.
void openUrlOf(const char* key) {
    const QUrl url(Theme::localized(key), QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) {
        QDesktopServices::openUrl(url);
    }
}

// The one place that ties the file name to its AppParam path and crop, so that the static path
// functions and a dialog's own userPicture_ mean the same picture.
SettingsPicture userImage() {
    return SettingsPicture("UserImage.png", AppParam::appUserImagePath, AppParam::appUserImageRect);
}

}  // namespace

// Works without an open dialog: the path comes from a temporary SettingsPicture.
std::string DialogSettings::userImagePath() {
    return userImage().path();
}

std::string DialogSettings::userImageBackupPath() {
    return userImage().backupPath();
}

DialogSettings::DialogSettings()
    : ThemedDialog(kSize, Options{.movesToInitPosition = true, .listensForUnplug = false}),
      userPicture_(userImage()) {
    // The control pointers are null until this returns, so it has to come before the settings
    // below.
    buildLayout();
    if (const auto close = platform::ImageLibrary::themed("icon-close@2x.png", Theme::isDark())) {
        settingCloseBtn->setImage(*close);
    }
    appUserName->maxChar = kUserNameMax;
    appUserName->checkMultibyte = false;
    appUserName->setStringValue(QString::fromStdString(AppParam::userName));
    userIconPath->clear();
    checkAutoStart->setChecked(false);
    // The copy must exist before imageEditButton() can change the picture, since pushCancel()
    // restores from it. If backUp() returns false the path field stays empty.
    if (userPicture_.backUp()) {
        userIconPath->setStringValue(QString::fromStdString(AppParam::appUserImagePath));
    }
}

DialogSettings::~DialogSettings() = default;

void DialogSettings::buildLayout() {
    QWidget* body = window();
    const int width = kSize.width();
    baseView = platform::makeChild<BackgroundView>(body, QRect(QPoint(0, 0), kSize));
    baseView->backgroundColor = AppParam::themed(AppParam::MessageBackgroundColorLight,
                                                 AppParam::MessageBackgroundColorDark);
    settingCloseBtn = platform::makeChild<ZTIconButton>(baseView);
    settingCloseBtn->setGeometry(width - 44, 12, 28, 28);
    rerirezSettingDigTitle =
        makeText(baseView, kSettingsMargin, 16, width - 2 * kSettingsMargin - 40, 18, true);

    // y runs down the window and is moved inside the calls, so a new row shifts all that follow.
    // The About group starts at 60, its lines stand at 94, 120 and 146, and the Interface title
    // lands at 190.
    int y = 60;
    titleGroupAbout = makeText(baseView, kSettingsMargin, y, width - 2 * kSettingsMargin, 15, true);
    rerirezSettingInformationAppName =
        makeText(baseView, kSettingsMargin + 12, y += kRow, 300, 13, false);
    rerirezSettingInformationCopyright =
        makeText(baseView, kSettingsMargin + 12, y += kRow - 8, 300, 12, false);
    rerirezSettingInformationDownloadPage = platform::makeChild<ZTLinkView>(
        baseView, QRect(kSettingsMargin + 12, y += kRow - 8, 300, 24));
    supportButton = platform::makeChild<ZTButton>(baseView);
    // Shares the row of the download link: y is not advanced here, only lifted by 4 to centre the
    // 30 high button on the 24 high link.
    supportButton->setGeometry(width - kSettingsMargin - 150, y - 4, 150, 30);

    titleGroupInterface = makeText(baseView, kSettingsMargin, y += kRow + 10, 300, 15, true);
    cautionGroupInterface = makeText(baseView, kSettingsMargin + 12, y += kRow - 6,
                                     width - 2 * kSettingsMargin, 11, false);
    titleLanguage = makeText(baseView, kSettingsMargin + 12, y += kRow, kLabelWidth, 13, false);
    comboBoxLanguage = platform::makeChild<ZTPopupButton>(baseView);
    comboBoxLanguage->setGeometry(kSettingsMargin + 12 + kLabelWidth, y, 200, 28);
    titleTheme = makeText(baseView, kSettingsMargin + 12, y += kRow + 4, kLabelWidth, 13, false);
    comboBoxTheme = platform::makeChild<ZTPopupButton>(baseView);
    comboBoxTheme->setGeometry(kSettingsMargin + 12 + kLabelWidth, y, 200, 28);
    titleAutoStart =
        makeText(baseView, kSettingsMargin + 12, y += kRow + 4, kLabelWidth, 13, false);
    checkAutoStart = platform::makeChild<ZTCheckBox>(baseView);
    // The width is what remains up to the right margin: 560 - 56 - 170 - 12 = 322, so the box runs
    // from 210 to 532.
    checkAutoStart->setGeometry(kSettingsMargin + 12 + kLabelWidth, y,
                                width - 2 * kSettingsMargin - kLabelWidth - 12, 28);

    titleGroupUser = makeText(baseView, kSettingsMargin, y += kRow + 14, 300, 15, true);
    titleAppUserName = makeText(baseView, kSettingsMargin + 12, y += kRow, kLabelWidth, 13, false);
    appUserName = platform::makeChild<ZTTextField>(baseView);
    appUserName->setGeometry(kSettingsMargin + 12 + kLabelWidth, y, 240, 28);
    appUserName->setEditable(true);
    titleUserIconPath =
        makeText(baseView, kSettingsMargin + 12, y += kRow + 4, kLabelWidth, 13, false);
    userIconPath = platform::makeChild<ZTTextField>(baseView);
    userIconPath->setGeometry(kSettingsMargin + 12 + kLabelWidth, y, 240, 28);
    userIconPath->setSelectable(true);
    userIconButton = platform::makeChild<ZTButton>(baseView);
    userIconButton->setGeometry(width - kSettingsMargin - 80, y, 80, 28);

    buttonCancel = platform::makeChild<ZTButton>(baseView);
    // The bottom buttons are placed from the window's edges and not from y. With a width of 560
    // Cancel starts at 260 and OK at 402, which leaves a gap of 12.
    buttonCancel->setGeometry(width - kSettingsMargin - 2 * 130 - 12, kSize.height() - 60, 130, 34);
    buttonOK = platform::makeChild<ZTButton>(baseView);
    buttonOK->setGeometry(width - kSettingsMargin - 130, kSize.height() - 60, 130, 34);

    QObject::connect(userIconButton, &QAbstractButton::clicked, this,
                     [this] { imageEditButton(); });
    QObject::connect(buttonOK, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(buttonCancel, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    // The close icon takes the same way out as Cancel, so it puts the picture back too.
    QObject::connect(settingCloseBtn, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(buttonOK, buttonCancel);
    QObject::connect(supportButton, &QAbstractButton::clicked, this,
                     [this] { pushSupportButton(); });
}

// The order of the entries is a contract: InitDialogItem() and pushOK() take index 0 as Light and
// 1 as Dark. Clearing first keeps a second call from doubling the entries.
void DialogSettings::makeThemaMenu() {
    comboBoxTheme->clear();
    comboBoxTheme->addItem(Theme::localized("RerirezSettingInterfaceThemaLight"));
    comboBoxTheme->addItem(Theme::localized("RerirezSettingInterfaceThemaDark"));
}

// Index 0 is Japanese and 1 is English, as InitDialogItem() and pushOK() expect; a new language
// needs a change in all three.
void DialogSettings::makeLanguageMenu() {
    comboBoxLanguage->clear();
    comboBoxLanguage->addItem(Theme::localized("RerirezSettingInterfaceLunguageJapanese"));
    comboBoxLanguage->addItem(Theme::localized("RerirezSettingInterfaceLunguageEnglish"));
}

// Copies the handed-in fields into the controls and sets the localized texts. Calling it again
// discards choices not yet taken by pushOK().
void DialogSettings::InitDialogItem() {
    makeThemaMenu();
    makeLanguageMenu();
    // The indexes are set only after the menus are filled, as an empty menu has no entry to
    // select. A value other than Dark shows as Light, and one other than Japanese as English.
    comboBoxTheme->setCurrentIndex(_Theme == AppTheme::Dark ? 1 : 0);
    comboBoxLanguage->setCurrentIndex(_AppLanguage == AppLanguage::Japanese ? 0 : 1);
    checkAutoStart->setChecked(_AutoStart);
    const auto text = [](QLabel* label, const char* key) { label->setText(Theme::localized(key)); };
    text(rerirezSettingDigTitle, "RerirezSettingDlgTitle");
    text(titleGroupAbout, "RerirezSettingInfomationTitle");
    text(rerirezSettingInformationAppName, "RerirezSettingInfomationAppName");
    text(rerirezSettingInformationCopyright, "RerirezSettingInfomationCopyright");
    text(titleGroupInterface, "RerirezSettingInterfaceTitle");
    text(cautionGroupInterface, "RerirezSettingInterfaceCaution");
    text(titleLanguage, "RerirezSettingInterfaceLunguageTitle");
    text(titleTheme, "RerirezSettingInterfaceThemeTitle");
    text(titleAutoStart, "RerirezSettingInterfaceAutoStartTitle");
    text(titleGroupUser, "RerirezSettingUserTitle");
    text(titleAppUserName, "RerirezSettingUserNameTitle");
    text(titleUserIconPath, "RerirezSettingProfileImageTitle");
    rerirezSettingInformationDownloadPage->stringValue = Theme::localized("SettingsDownloadPage");
    rerirezSettingInformationDownloadPage->font = platform::UiFont::system(13);
    // Makes clicks on the link arrive in mouseUpLinkView().
    rerirezSettingInformationDownloadPage->delegate = this;
    checkAutoStart->setText(Theme::localized("RerirezSettingInterfaceAutoStartChkButton"));
    supportButton->setText(Theme::localized("RerirezSettingInfomationSupportButton"));
    userIconButton->setText(Theme::localized("RerirezSettingProfileImageEditTitle"));
    buttonOK->setText(Theme::localized("RerirezSaveButton"));
    buttonCancel->setText(Theme::localized("Cancel"));
}

void DialogSettings::pushSupportButton() {
    openUrlOf("RerirezSettingInfomationSupportLink");
}

// The sender is ignored because this dialog is the delegate of a single link view.
void DialogSettings::mouseUpLinkView(QWidget* /*id*/) {
    openUrlOf("SettingsDownloadPageUrl");
}

void DialogSettings::imageEditButton() {
    // The hub's picture is square and never blurred.
    double blur = AppParam::appUserImageBlur;
    // blur is a local copy, so the value in AppParam is not touched through this argument. The two
    // ones are the square's sides.
    const SettingsPicture::Edit edit =
        userPicture_.edit(*window(), 1, 1, false, DialogImageSelect::hub(), blur);
    if (edit == SettingsPicture::Edit::Saved) {
        userIconPath->setStringValue(QString::fromStdString(AppParam::appUserImagePath));
    } else if (edit == SettingsPicture::Edit::Removed) {
        userIconPath->clear();
    }
    // An unset callback is skipped, since calling an empty std::function throws. The main window
    // follows the edit at once, before OK or Cancel is chosen.
    if (edit != SettingsPicture::Edit::Unchanged && userIconChanged) {
        userIconChanged();
    }
}

// Keeps the edited picture, stores the name in AppParam, and leaves the other choices in the
// public fields for the opener to read after the 1.
void DialogSettings::pushOK() {
    userPicture_.commit();
    const std::string name = appUserName->text().toStdString();
    AppParam::userName = name;
    // The index is -1 when nothing is selected, for example if InitDialogItem() never filled the
    // menu; the handed-in value then stands. The language below follows the same rule.
    if (comboBoxTheme->currentIndex() >= 0) {
        _Theme = comboBoxTheme->currentIndex() == 0 ? AppTheme::Light : AppTheme::Dark;
    }
    if (comboBoxLanguage->currentIndex() >= 0) {
        _AppLanguage =
            comboBoxLanguage->currentIndex() == 0 ? AppLanguage::Japanese : AppLanguage::English;
    }
    _AutoStart = checkAutoStart->isChecked();
    // Tells other applications the new user name. Theme, language and auto start are not part of
    // the message.
    platform::DistributedNotificationCenter::defaultCenter().post(
        InterAppNotification::kChangeSettingQ3, {{"UserName", name}});
    endModal(1);
}

void DialogSettings::pushCancel() {
    // The picture's source and crop go back with the picture itself.
    userPicture_.restore();
    endModal(0);
}

// Hiding comes first so that the window is gone at once, while the modal run goes on until the
// timer calls endModal(0).
void DialogSettings::closeAllWindow() {
    if (window() != nullptr) {
        window()->hide();
    }
    // QTimer counts in whole milliseconds, so a smaller fraction of the converted delay is cut
    // off.
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
        platform::Clock::toReal(kSettingsCloseDelaySeconds));
    // With this as the context object Qt drops the call if the dialog is destroyed before the
    // delay is over.
    QTimer::singleShot(static_cast<int>(delay.count()), this, [this] { endModal(0); });
}

}  // namespace kalvero::hub
