#include "hub/DialogSettings.h"

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Utility/AppParam.h"
#include "hub/InterAppRequest.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtGeometry.h"
#include "platform/ui/UiFont.h"
#include "q3app/Dialog/ImageSelect/DialogImageSelect.h"
#include "q3app/Dialog/ImageSelect/EditImageView.h"
#include "q3app/Dialog/ImageSelect/ImageCropCanvas.h"

namespace kalvero::hub {

namespace fs = std::filesystem;

namespace {

constexpr int kMargin = 28;
constexpr int kLabelWidth = 170;
constexpr int kRow = 34;
constexpr double kCloseDelaySeconds = 0.5;

QLabel* makeText(QWidget* parent, int x, int y, int width, int size, bool bold) {
    auto* label = platform::makeChild<ZTLabel>(parent);
    label->setGeometry(x, y, width, kRow - 6);
    label->setFont(bold ? platform::UiFont::bold(size) : platform::UiFont::system(size));
    return label;
}

void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

void openUrlOf(const char* key) {
    const QUrl url(Theme::localized(key), QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) {
        QDesktopServices::openUrl(url);
    }
}

}  // namespace

std::string DialogSettings::userImagePath() {
    const auto folder = platform::Folders::sharedFolder();
    return folder ? *folder + "/UserImage.png" : std::string();
}

std::string DialogSettings::userImageBackupPath() {
    const auto folder = platform::Folders::sharedFolder();
    return folder ? *folder + "/UserImage.temp.png" : std::string();
}

DialogSettings::DialogSettings()
    : ThemedDialog(kSize, Options{.movesToInitPosition = true, .listensForUnplug = false}) {
    buildLayout();
    if (const auto close = platform::ImageLibrary::themed("icon-close@2x.png", Theme::isDark())) {
        settingCloseBtn->setImage(*close);
    }
    appUserName->maxChar = kUserNameMax;
    appUserName->checkMultibyte = false;
    appUserName->setStringValue(QString::fromStdString(AppParam::userName));
    userIconPath->clear();
    checkAutoStart->setChecked(false);
    _AppUserImagePath = AppParam::appUserImagePath;
    _AppUserImageRect = AppParam::appUserImageRect;
    const std::string picture = userImagePath();
    if (!picture.empty()) {
        const std::string backup = userImageBackupPath();
        removeQuietly(backup);
        if (exists(picture)) {
            userIconPath->setStringValue(QString::fromStdString(_AppUserImagePath));
            std::error_code ec;
            fs::copy_file(picture, backup, fs::copy_options::overwrite_existing, ec);
        }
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
    rerirezSettingDigTitle = makeText(baseView, kMargin, 16, width - 2 * kMargin - 40, 18, true);

    int y = 60;
    titleGroupAbout = makeText(baseView, kMargin, y, width - 2 * kMargin, 15, true);
    rerirezSettingInformationAppName = makeText(baseView, kMargin + 12, y += kRow, 300, 13, false);
    rerirezSettingInformationCopyright =
        makeText(baseView, kMargin + 12, y += kRow - 8, 300, 12, false);
    rerirezSettingInformationDownloadPage =
        platform::makeChild<ZTLinkView>(baseView, QRect(kMargin + 12, y += kRow - 8, 300, 24));
    supportButton = platform::makeChild<ZTButton>(baseView);
    supportButton->setGeometry(width - kMargin - 150, y - 4, 150, 30);

    titleGroupInterface = makeText(baseView, kMargin, y += kRow + 10, 300, 15, true);
    cautionGroupInterface =
        makeText(baseView, kMargin + 12, y += kRow - 6, width - 2 * kMargin, 11, false);
    titleLanguage = makeText(baseView, kMargin + 12, y += kRow, kLabelWidth, 13, false);
    comboBoxLanguage = platform::makeChild<ZTPopupButton>(baseView);
    comboBoxLanguage->setGeometry(kMargin + 12 + kLabelWidth, y, 200, 28);
    titleTheme = makeText(baseView, kMargin + 12, y += kRow + 4, kLabelWidth, 13, false);
    comboBoxTheme = platform::makeChild<ZTPopupButton>(baseView);
    comboBoxTheme->setGeometry(kMargin + 12 + kLabelWidth, y, 200, 28);
    titleAutoStart = makeText(baseView, kMargin + 12, y += kRow + 4, kLabelWidth, 13, false);
    checkAutoStart = platform::makeChild<ZTCheckBox>(baseView);
    checkAutoStart->setGeometry(kMargin + 12 + kLabelWidth, y,
                                width - 2 * kMargin - kLabelWidth - 12, 28);

    titleGroupUser = makeText(baseView, kMargin, y += kRow + 14, 300, 15, true);
    titleAppUserName = makeText(baseView, kMargin + 12, y += kRow, kLabelWidth, 13, false);
    appUserName = platform::makeChild<ZTTextField>(baseView);
    appUserName->setGeometry(kMargin + 12 + kLabelWidth, y, 240, 28);
    appUserName->setEditable(true);
    titleUserIconPath = makeText(baseView, kMargin + 12, y += kRow + 4, kLabelWidth, 13, false);
    userIconPath = platform::makeChild<ZTTextField>(baseView);
    userIconPath->setGeometry(kMargin + 12 + kLabelWidth, y, 240, 28);
    userIconPath->setSelectable(true);
    userIconButton = platform::makeChild<ZTButton>(baseView);
    userIconButton->setGeometry(width - kMargin - 80, y, 80, 28);

    buttonCancel = platform::makeChild<ZTButton>(baseView);
    buttonCancel->setGeometry(width - kMargin - 2 * 130 - 12, kSize.height() - 60, 130, 34);
    buttonOK = platform::makeChild<ZTButton>(baseView);
    buttonOK->setGeometry(width - kMargin - 130, kSize.height() - 60, 130, 34);

    QObject::connect(userIconButton, &QAbstractButton::clicked, this,
                     [this] { imageEditButton(); });
    QObject::connect(buttonOK, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(buttonCancel, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(settingCloseBtn, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(supportButton, &QAbstractButton::clicked, this,
                     [this] { pushSupportButton(); });
}

void DialogSettings::makeThemaMenu() {
    comboBoxTheme->clear();
    comboBoxTheme->addItem(Theme::localized("RerirezSettingInterfaceThemaLight"));
    comboBoxTheme->addItem(Theme::localized("RerirezSettingInterfaceThemaDark"));
}

void DialogSettings::makeLanguageMenu() {
    comboBoxLanguage->clear();
    comboBoxLanguage->addItem(Theme::localized("RerirezSettingInterfaceLunguageJapanese"));
    comboBoxLanguage->addItem(Theme::localized("RerirezSettingInterfaceLunguageEnglish"));
}

void DialogSettings::InitDialogItem() {
    makeThemaMenu();
    makeLanguageMenu();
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

void DialogSettings::mouseUpLinkView(QWidget* /*id*/) {
    openUrlOf("SettingsDownloadPageUrl");
}

void DialogSettings::takeUserPicture(const DialogImageSelect& dialog, const std::string& picture) {
    const std::string chosen =
        dialog.imageCanvas->image() && dialog.accessPath ? *dialog.accessPath : std::string();
    if (!chosen.empty()) {
        AppParam::appUserImagePath = chosen;
        AppParam::appUserImageRect = platform::fromQRectF(dialog.cropCanvas->imageCrop);
        if (dialog.SaveClipImage(picture) != AppError::NoError) {
            AppParam::appUserImageRect = platform::Rect();
        } else if (!QImage(QString::fromStdString(picture)).isNull()) {
            userIconPath->setStringValue(QString::fromStdString(AppParam::appUserImagePath));
        }
    } else {
        userIconPath->clear();
        AppParam::appUserImageRect = platform::Rect();
        removeQuietly(picture);
    }
}

void DialogSettings::imageEditButton() {
    const std::string picture = userImagePath();
    if (picture.empty()) {
        return;
    }
    std::error_code ec;
    fs::create_directories(fs::path(picture).parent_path(), ec);
    const bool pictureExists = exists(picture);

    // The hub's picture is square and never blurred.
    DialogImageSelect dialog(1, 1, false, DialogImageSelect::hub());
    const QRectF settings = platform::Placement::frame(*window());
    const QRectF own = platform::Placement::frame(*dialog.window());
    dialog.initPosition = QPointF(settings.x() + settings.width() * 0.5 - own.width() * 0.5,
                                  settings.y() + settings.height() - own.height() - 80);
    if (dialog.SelectImage(window(), AppParam::appUserImagePath,
                           platform::toQRectF(AppParam::appUserImageRect), pictureExists,
                           AppParam::appUserImageBlur) != AppError::NoError) {
        return;
    }
    // The dialog's fields are read before its window goes with its children.
    const int result = dialog.runModal();
    if (result == 1) {
        takeUserPicture(dialog, picture);
    }
    dialog.closeWindow();
    if (result == 1 && userIconChanged) {
        userIconChanged();
    }
}

void DialogSettings::pushOK() {
    const std::string picture = userImagePath();
    if (!picture.empty()) {
        removeQuietly(userImageBackupPath());
        if (AppParam::appUserImagePath.empty() && exists(picture)) {
            removeQuietly(picture);
        }
    }
    const std::string name = appUserName->text().toStdString();
    AppParam::userName = name;
    if (comboBoxTheme->currentIndex() >= 0) {
        _Theme = comboBoxTheme->currentIndex() == 0 ? AppTheme::Light : AppTheme::Dark;
    }
    if (comboBoxLanguage->currentIndex() >= 0) {
        _AppLanguage =
            comboBoxLanguage->currentIndex() == 0 ? AppLanguage::Japanese : AppLanguage::English;
    }
    _AutoStart = checkAutoStart->isChecked();
    platform::DistributedNotificationCenter::defaultCenter().post(InterAppRequest::kChangeSettingQ3,
                                                                  {{"UserName", name}});
    endModal(1);
}

void DialogSettings::pushCancel() {
    const std::string picture = userImagePath();
    if (!picture.empty()) {
        removeQuietly(picture);
        const std::string backup = userImageBackupPath();
        if (exists(backup)) {
            std::error_code ec;
            fs::rename(backup, picture, ec);
        }
        // The picture's source and crop go back with the picture itself.
        AppParam::appUserImagePath = _AppUserImagePath;
        AppParam::appUserImageRect = _AppUserImageRect.value_or(platform::Rect());
    }
    endModal(0);
}

void DialogSettings::closeAllWindow() {
    if (window() != nullptr) {
        window()->hide();
    }
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
        platform::Clock::toReal(kCloseDelaySeconds));
    QTimer::singleShot(static_cast<int>(delay.count()), this, [this] { endModal(0); });
}

}  // namespace kalvero::hub
