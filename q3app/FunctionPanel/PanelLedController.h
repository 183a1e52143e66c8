#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "q3app/FunctionPanel/IPanelLedController.h"

#include "CommonSource/Controls/ZTButtonViewDelegate.h"
#include "CommonSource/Utility/AppError.h"
#include "platform/core/Color.h"

namespace kalvero {
class KeyboardEntryQ3;
class ZTButtonView;
class ZTSlider;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

// The indicator-LED panel: one colour of seven (ROM page 51) and a brightness
// level (ROM page 50), written at once when changed. Q4 keyboards have no
// colour choice and three brightness levels; their colour bits are written
// back as read.
class PanelLedController : public QObject, public IPanelLedController, public ZTButtonViewDelegate {
  public:
    // Builds the panel's view in `pane`.
    explicit PanelLedController(QWidget* pane);
    ~PanelLedController() override;

    QWidget* view() const { return view_; }

    void initControler() override;
    void mouseDownButtonView(QWidget* id) override;
    void LedBrightnessSlider_ValueChanged();
    // Applies the selection and the slider's level; `ledButton` may be one of
    // the seven buttons or anything else (the slider), which keeps the colour.
    AppError LedColor_Clicked(QWidget* ledButton);
    int GetLedColorIndex();
    void resetColorButton();

    // Whether the panel shows the Q4 form (no colours, three levels).
    bool isQ4Form() const { return q4Form_; }

    ZTTextField* ledSettingLed = nullptr;
    ZTTextField* ledSettingColor = nullptr;
    QWidget* groupColorView = nullptr;
    ZTButtonView* buttonRedView = nullptr;
    ZTButtonView* buttonBlueView = nullptr;
    ZTButtonView* buttonGreenView = nullptr;
    ZTButtonView* buttonMagentaView = nullptr;
    ZTButtonView* buttonCyanView = nullptr;
    ZTButtonView* buttonYellowView = nullptr;
    ZTButtonView* buttonWhiteView = nullptr;
    ZTTextField* ledBrightness = nullptr;
    ZTTextField* ledPercent = nullptr;
    ZTSlider* ledBrightnessSlider = nullptr;
    std::vector<ZTButtonView*> ledButtonList;

  private:
    QPointer<QWidget> view_;  // goes with the panel or with its pane
    void viewDidLoad();
    void makeColorButtons();
    void layOutForm(bool q4);
    void showLevelLabel(int position);
    int indexOf(QWidget* button) const;
    std::shared_ptr<KeyboardEntryQ3> keyboard() const;

    bool q4Form_ = false;
};

}  // namespace kalvero::q3
