#pragma once

#include <functional>

#include <string>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTLinkViewDelegate.h"
#include "CommonSource/ImageSelect/SettingsPicture.h"
#include "CommonSource/Utility/AppEnums.h"
#include "platform/core/Geometry.h"

class QLabel;

namespace kalvero {
class BackgroundView;
class ZTButton;
class ZTCheckBox;
class ZTIconButton;
class ZTLinkView;
class ZTPopupButton;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::hub {

// The hub's settings: language, theme and auto start (handed in by the
// opener and taken back after OK), the user name, the user picture, and an
// About group. The picture is written at once and put back by Cancel from the
// copy taken at opening.
class DialogSettings : public ThemedDialog, public ZTLinkViewDelegate {
  public:
    static constexpr QSize kSize{560, 560};
    static constexpr int kUserNameMax = 16;

    DialogSettings();
    ~DialogSettings() override;

    ZTIconButton* settingCloseBtn = nullptr;
    BackgroundView* baseView = nullptr;
    QLabel* rerirezSettingDigTitle = nullptr;
    QLabel* titleGroupAbout = nullptr;
    QLabel* rerirezSettingInformationAppName = nullptr;
    QLabel* rerirezSettingInformationCopyright = nullptr;
    ZTLinkView* rerirezSettingInformationDownloadPage = nullptr;
    ZTButton* supportButton = nullptr;
    QLabel* titleGroupInterface = nullptr;
    QLabel* cautionGroupInterface = nullptr;
    QLabel* titleLanguage = nullptr;
    ZTPopupButton* comboBoxLanguage = nullptr;
    QLabel* titleTheme = nullptr;
    ZTPopupButton* comboBoxTheme = nullptr;
    QLabel* titleAutoStart = nullptr;
    ZTCheckBox* checkAutoStart = nullptr;
    QLabel* titleGroupUser = nullptr;
    QLabel* titleAppUserName = nullptr;
    ZTTextField* appUserName = nullptr;
    QLabel* titleUserIconPath = nullptr;
    ZTTextField* userIconPath = nullptr;
    ZTButton* userIconButton = nullptr;
    ZTButton* buttonOK = nullptr;
    ZTButton* buttonCancel = nullptr;

    // Shows a changed user picture in the main window at once.
    std::function<void()> userIconChanged;

    AppLanguage _AppLanguage = AppLanguage::Japanese;
    AppTheme _Theme = AppTheme::Light;
    bool _AutoStart = false;

    void InitDialogItem();
    void makeThemaMenu();
    void makeLanguageMenu();
    void pushSupportButton();
    void mouseUpLinkView(QWidget* id) override;
    void imageEditButton();
    void pushOK();
    void pushCancel();
    // Hides the dialog at once and ends it with 0 half a second later.
    void closeAllWindow();

    // UserImage.png and its copy taken at opening; empty without a shared folder.
    static std::string userImagePath();
    static std::string userImageBackupPath();

  private:
    void buildLayout();

    // UserImage.png with its source path and crop, as at opening for Cancel.
    SettingsPicture userPicture_;
};

}  // namespace kalvero::hub
