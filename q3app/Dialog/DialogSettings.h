#pragma once

#include <QPointer>
#include <QSize>
#include <memory>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTLinkViewDelegate.h"
#include "CommonSource/ImageSelect/SettingsPicture.h"
#include "CommonSource/Utility/AppEnums.h"
#include "platform/core/Color.h"

class QLabel;
class QWidget;

namespace kalvero {
class BackgroundView;
class MaskView;
class ZTButton;
class ZTCheckBox;
class ZTIconButton;
class ZTLabel;
class ZTLinkView;
class ZTPopupButton;
class ZTRadioButton;
class ZTTextField;
namespace platform {
class ColorPanel;
}
}  // namespace kalvero

namespace kalvero::q3 {

class ColorButton;
class KeyboardViewController;

// KALVERO Q3 Software's settings: the user's background picture, the keyboard
// panel's colour (or the keyboard's own) and picture, and how the keyboard is
// polled. Colour, panel mode and pictures act on the main window at once;
// Cancel puts them back as they were at opening, OK keeps them and commits
// the polling settings and the pictures' blur. Everything lands in the
// parameter store; only the two picture files and their copies are written.
class DialogSettings : public ThemedDialog, public ZTLinkViewDelegate {
  public:
    static constexpr int kWidth = 560;
    static constexpr int kIntervals = 10;

    // `keyboardView` is the main window's keyboard area and `mainView` its
    // body, both redrawn as the pictures change; either may be none.
    explicit DialogSettings(KeyboardViewController* keyboardView = nullptr,
                            QWidget* mainView = nullptr);
    ~DialogSettings() override;

    ZTIconButton* settingCloseBtn = nullptr;
    BackgroundView* baseView = nullptr;
    QLabel* rerirezSettingDigTitle = nullptr;
    QLabel* titleGroupAbout = nullptr;
    QLabel* rerirezSettingInformationAppName = nullptr;
    QLabel* rerirezSettingInformationCopyright = nullptr;
    ZTLinkView* rerirezSettingInformationDownloadPage = nullptr;
    QLabel* titleGroupInterface = nullptr;
    QLabel* titleBackImagePath = nullptr;
    ZTTextField* backImagePath = nullptr;
    ZTButton* backImageEditButton = nullptr;
    QWidget* lineDevice = nullptr;
    ZTLabel* titleGroupDevice = nullptr;
    ZTLabel* titlePanelColor = nullptr;
    ZTLabel* titlePanelImage = nullptr;
    ColorButton* colorPanelButton = nullptr;
    ZTCheckBox* defaultColorCheckbox = nullptr;
    ZTTextField* panelImagePath = nullptr;
    ZTButton* panelImageEditButton = nullptr;
    QWidget* lineRefresh = nullptr;
    QLabel* titleGroupRefresh = nullptr;
    QLabel* titleAutoRefresh = nullptr;
    QLabel* titleRefreshInterval = nullptr;
    ZTRadioButton* autoRefreshRadio1 = nullptr;
    ZTRadioButton* autoRefreshRadio2 = nullptr;
    ZTPopupButton* refreshIntervalPopup = nullptr;
    ZTButton* buttonOK = nullptr;
    ZTButton* buttonCancel = nullptr;

    // The mask over the swatch while the keyboard has no custom panel.
    QPointer<MaskView> maskView;

    double _AppPanelImageBlur = 0.0;
    double _AppBackgroundImageBlur = 0.0;
    bool _UseDefaultColor = false;
    platform::Color _PanelColor;
    platform::Color _BaccupPanelColor;
    KeyRefreshTimig _RefreshTiming = KeyRefreshTimig::Always;
    std::int64_t _RefreshRate = 1;
    bool _KeyboardWallpaperSwitch = false;

    void InitDialogItem();
    void pushPanelColor();
    void checkDefaultColor();
    void pushRadioFocus();
    void pushRadioAlways();
    void backImageEdit();
    void panelImageEdit();
    void pushOK();
    void pushCancel();
    void mouseUpLinkView(QWidget* id) override;

    // The pictures with their copies taken at opening.
    const SettingsPicture& backgroundPicture() const { return background_; }
    const SettingsPicture& panelPicture() const { return panel_; }

  protected:
    void pluginOffWindowCloseNotification() override;

  private:
    void buildLayout();
    void applyTexts();
    void enablePanelRows(bool enable);
    // The keyboard picture shows the panel colour, or the user's panel picture.
    void showCaseColour();
    void showPanelPicture();
    void redrawMainView();

    QPointer<KeyboardViewController> keyboardView_;
    QPointer<QWidget> mainView_;
    SettingsPicture background_;
    SettingsPicture panel_;
    // The colour panel while it runs, so unplugging can take it away.
    platform::ColorPanel* runningColorPanel_ = nullptr;
};

}  // namespace kalvero::q3
