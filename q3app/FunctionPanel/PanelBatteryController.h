#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "q3app/FunctionPanel/IPanelBatteryController.h"

#include "platform/core/Color.h"

namespace kalvero {
class ZTTextField;
}

namespace kalvero::q3 {

class ZTBatteryView;

// The battery panel of the dashboard: a wireless keyboard's charge (RAM item
// 159) as a number and as a gauge running from red through yellow to green.
class PanelBatteryController : public QObject, public IPanelBatteryController {
  public:
    // Builds the panel's view in `pane`.
    explicit PanelBatteryController(QWidget* pane);
    ~PanelBatteryController() override;

    QWidget* view() const { return view_; }

    // Reads the charge of a Hybrid keyboard at connection; others show 0.
    void initControler() override;
    // Shows a charge in percent; called with every reading of the polling.
    void polingUpdateControls(std::uint8_t values) override;

    // The bar colour of a charge: red full up to 50 %, green full from 50 %.
    static platform::Color barColor(int charge);

    int batteryValue = 0;

    ZTTextField* batteryTitle = nullptr;
    ZTTextField* remainTitle = nullptr;
    ZTTextField* remainValue = nullptr;
    ZTTextField* parcentTitle = nullptr;
    ZTBatteryView* batteryView = nullptr;

  private:
    QPointer<QWidget> view_;  // goes with the panel or with its pane
    void viewDidLoad();
};

}  // namespace kalvero::q3
