#pragma once

#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "CommonSource/Controls/onMainMenuViewDelegate.h"
#include "q2app/Controls/TabMenuDelegate.h"
#include "q2app/Controls/TabMenuView.h"
#include "q2app/Controls/ZTTextFieldDelegate.h"
#include "q2app/FunctionTab/FunctionTabController.h"

class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace kalvero {
class ZTMenuView;
}  // namespace kalvero

namespace kalvero::q2 {

class MouseEntry;
class ZTTextField;

// The mouse's sensor tab: four DPI stages (which one is current, each one's
// switch and resolution), the lift-off distance and the report rate. Every
// change goes to the mouse at once and marks the settings as changed; while
// the tab shows, the mouse is re-read every second so that a change made on
// the mouse itself appears.
class FunctionMSensorSettingController : public FunctionTabController,
                                         public ZTTextFieldDelegate,
                                         public onMenuViewDelegate,
                                         public TabMenuDelegate {
  public:
    // A mouse event's part in moving a slider.
    enum class SliderEvent { Down, Dragged, Up, Other };

    // `pictureParent`: the main window's body; the controls lie on the tab's picture.
    explicit FunctionMSensorSettingController(QWidget* pictureParent);

    // The stage controls, stage 1 first.
    struct Stage {
        QPushButton* radio;
        QPushButton* switchButton;
        ZTTextField* text;
        QLabel* label;
        QSlider* slider;
        QPushButton* down;
        QPushButton* up;
    };
    const std::array<Stage, 4>& stages() const { return stages_; }
    QPushButton* lowRadio() const { return lowRadio_; }
    QPushButton* highRadio() const { return highRadio_; }
    ZTMenuView* reportDiscriptorMenu() const { return reportDiscriptorMenu_; }
    QLabel* reportDiscriptorVal() const { return reportDiscriptorVal_; }
    int selectRadio() const { return selectRadio_; }
    bool isPolingSuspend() const { return isPolingSuspend_; }

    // Called by the main window each time the tab is selected.
    void initSetting() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    // The report-rate menu while it exists.
    QPointer<TabMenuView> reportDiscriptorMenuView;

    // Actions of the controls.
    void radio_changed(QPushButton* sender);
    void checkSettings_Check(QPushButton* sender);
    void down_Button(QPushButton* sender);
    void up_Button(QPushButton* sender);
    void changeLowHighRadio(QPushButton* sender);
    void sliderValueChanged(QSlider* sender, SliderEvent event);
    void controlTextDidChange(ZTTextField* field);
    void polingDeviceTimer();

    // A click into one of the stages' value fields.
    void mouseDownTextField(ZTTextField* id);
    void mouseDownTextField(ZTTextField& field) override { mouseDownTextField(&field); }
    void clickMenu(ZTMenuView* id) override;
    void clickTabMenuItem(QWidget* id, FunctionItem function) override;

    // The number a DPI text field holds: the longest leading decimal number
    // (sign, digits, fraction, exponent) after leading white space; 0 when
    // the text starts with none ("nan" and "inf" are none).
    static double leadingNumber(const std::string& text);
    static QString getItemTitleReportDiscriptor(int pollingRate);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void initDialogItem();
    void showHideReportDiscriptorItem(const MouseEntry& mouse);
    void createReportDiscriptorMenu();
    void focusDpiSelected(int inSelected);
    bool updateDpiSelected(int inSelected, bool moveFocus);
    void updateCheckSetting(QPushButton* sender);
    void updateDpiSetting(int stage, bool enabled, std::int32_t value);
    void setRadioImage(QPushButton* button, bool on);
    void sendDpiSettingCommand(QWidget* sender);
    void updateSensorSettings();
    void updateSensorSettingsUI(const MouseEntry& mouse);
    void updateLoDSetting(int lod);
    void updatePollingRate(int pollingRate);
    void closePopovers();
    // Shows the slider's value + 1 in its stage's text field.
    void showSliderValue(int stage);
    std::optional<int> stageOf(const QWidget* control) const;

    std::array<Stage, 4> stages_{};
    QLabel* sensorDPILabel_ = nullptr;
    QLabel* sensorliftOfDistanceLabel_ = nullptr;
    QLabel* lowLabel_ = nullptr;
    QLabel* highLabel_ = nullptr;
    QPushButton* lowRadio_ = nullptr;
    QPushButton* highRadio_ = nullptr;
    QWidget* popoverView_ = nullptr;
    QLabel* reportDiscriptor_ = nullptr;
    QLabel* reportDiscriptorVal_ = nullptr;
    QLabel* reportDiscriptorUnit_ = nullptr;
    QLabel* dpiChangeLabel_ = nullptr;
    ZTMenuView* reportDiscriptorMenu_ = nullptr;
    int selectRadio_ = -1;
    bool updateFlg_ = false;
    ZTTextField* nowFocusText_ = nullptr;
    bool isPolingSuspend_ = false;
    // The 1 s poll, the pending resume of the poll (the work item), the
    // re-read 0.3 s after a click into a field and the menu's opening.
    QTimer pollingTimer_;
    QTimer workItem_;
    QTimer delayedRead_;
    QTimer menuOpening_;
    // The slider a mouse button holds, if any.
    QPointer<QSlider> heldSlider_;
};

}  // namespace kalvero::q2
