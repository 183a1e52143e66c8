#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "CommonSource/Controls/ApcUserdelegate.h"
#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/KeyboardEnums.h"
#include "platform/core/Color.h"
#include "q3app/FunctionPanel/IPanelApcController.h"
#include "q3app/KeyboardView/KeyboardViewDelegate.h"

namespace kalvero {
class KeyboardEntryQ3;
class LayerImageView;
class ZTApcUserButton;
class ZTButton;
class ZTPanelButton;
class ZTSegmentedControl;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

class IPanelHost;
class KeyboardView;

// The APC panel: the APC mode (all keys or an individual set), the level the
// user paints with (four fixed levels, or sixteen user-custom levels on the
// third generation), the keys that receive it (picked on the keyboard
// picture, which hands them over through KeyboardViewDelegate), and the
// key-stroke meter of one key.
class PanelApcController : public QWidget,
                           public IPanelApcController,
                           public KeyboardViewDelegate,
                           public ApcUserdelegate {
  public:
    static constexpr int kWidth = 548;
    static constexpr int kHeight = 280;

    // `keyboardView` is the main window's picture, which this panel paints on.
    // Without `mainController` the panel asks the main window registered in
    // AppParam (MainWindowPanelHost).
    PanelApcController(QWidget* parent, KeyboardView* keyboardView,
                       IPanelHost* mainController = nullptr);
    ~PanelApcController() override;

    QWidget* apcLevelFixedView;
    QWidget* apcLevelUsersView;
    ZTSegmentedControl* apcModeSwitch;
    ZTSegmentedControl* apcModeIndivSwitch;
    ZTButton* buttonPreview_APC;
    std::array<ZTPanelButton*, 4> apcLevelButton{};
    std::array<QLabel*, 4> apcLevelLabel{};
    std::array<QLabel*, 4> levelClickLayer{};
    ZTPanelButton* apcLevelAllSwitch;
    ZTTextField* apcLevelAllLabel;
    ZTButton* apcCustomButton;
    std::array<QLabel*, 5> apcLevelImageLabel{};
    std::array<QLabel*, 5> apcLevelImage{};
    // The key-stroke meter.
    ZTTextField* keyStrokeMeterLabel;
    QWidget* keyStrokeMeterView;
    std::array<ZTTextField*, 5> meterCaption{};
    ZTTextField* meterFull;
    ZTTextField* keyStrokeMeterOnOff;
    KeyboardView* keyboardView;

    // The sixteen user controls, User01 first (third generation; empty before).
    struct ApcUserControl {
        ZTApcUserButton* button;
        QLabel* layer;
        QLabel* label;
    };
    std::vector<ApcUserControl> apcUserControlList;
    // The meter's segments, the top one first.
    std::vector<LayerImageView*> meter;
    int max_level = 15;
    std::atomic<int> now_level{0};

    // Reads the connected keyboard into the panel.
    void initControler() override;
    // The APC group is shown (true) or left (false).
    void setActiveController(bool active) override;
    // From the polling queue: the metered key's stroke in percent and whether it is on.
    void setLevel(double percent, bool isOn) override;
    void setMeterValue(int count);
    void moveMeterOnOffLabel(int count, bool isOn);
    // After the user-custom editor saved user level `index`.
    void updateApcUserControllsKeyboard(int index);

    // KeyboardViewDelegate: gives the chosen level to the selected keys.
    void applyKeySelect() override;
    // ApcUserdelegate: a double click on a user button opens the editor.
    void mouseDoubleClickApcUserButton(QWidget* id) override;
    void showDialogApcUserCustomEditor();

    // Actions of the controls.
    void changeApcModeSwitch();
    void changeApcModeIndivSwitch();
    void pushApcLevelButton(int number);
    void pushApcUserButton(ZTApcUserButton* sender);
    void pushApcLevelAllSwitch();
    // The (hidden) preview button: the APC preview.
    void pushPreviewAPC();

    // The chosen fixed level (None when no button is on) and user level.
    ApcLevel get_ApcLevelControl_Select() const;
    ApcLevel get_ApcUserControl_Select() const;

  private:
    void buildFixedView();
    void buildUsersView();
    void buildMeter();
    void embedApcLevelControls();
    void set_ApcLevelControl_Select(ApcLevel level);
    void apclevel_SelectionChanged(ApcLevel level);
    void set_ApcLevelUser_Select(int index);
    void apcUser_SelectionChanged(int index);
    void setApcDrawSettings(FunctionItem mode);
    void setApcUserDrawSettings(FunctionItem mode);
    void updateApcUserSelectImage(int index);
    void updateApcUserCustomControl(int index);
    void updateLevelAllSwitchImage();
    platform::Color getApcColor() const;
    // Writes the keyboard's APC fields with the polling stopped; a failure is logged.
    void applyApcLevel(KeyboardEntryQ3& keyboard);
    void markChanged();
    void redraw();
    bool isThirdGeneration() const;

    std::unique_ptr<IPanelHost> ownHost_;  // when no host was given
    IPanelHost* mainController_;           // the main window, not owned
};

}  // namespace kalvero::q3
