/*
 * Turns a battery reading into a number, a gauge length and a bar colour. The constructor builds
 * the labels and gauge at once, because the update code dereferences them unchecked. The reading
 * taken at connection and those of the polling both end in polingUpdateControls, so one range
 * check covers them all.
 */
#include "q3app/FunctionPanel/PanelBatteryController.h"

#include <algorithm>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/ui/QtChild.h"
#include "q3app/FunctionPanel/DashboardLayout.h"
#include "q3app/FunctionPanel/ZTBatteryView.h"

namespace kalvero::q3 {

namespace {

constexpr int kFullCharge = 100;

}  // namespace

PanelBatteryController::PanelBatteryController(QWidget* pane) : view_(DashboardLayout::view(pane)) {
    viewDidLoad();
}

PanelBatteryController::~PanelBatteryController() {
    DashboardLayout::deleteView(view_);
}

void PanelBatteryController::viewDidLoad() {
    const int m = DashboardLayout::kMargin;
    batteryTitle = DashboardLayout::title(view_);
    remainTitle = DashboardLayout::label(view_, QRect(m, 48, DashboardLayout::kContentWidth, 24));
    remainValue = DashboardLayout::label(view_, QRect(m, 72, 200, 0), 56);
    // Right alignment keeps the last digit 6 pixels left of the percent label, whether the charge
    // has one digit or three.
    remainValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    parcentTitle = DashboardLayout::label(view_, QRect(m + 206, 98, 60, 0), 24);
    batteryView = platform::makeChild<ZTBatteryView>(
        view_.data(), QRect(m + 20, 170, DashboardLayout::kContentWidth - 40, 84));

    batteryTitle->setStringValue(Theme::localized("BatteryBattery"));
    remainTitle->setStringValue(Theme::localized("BatteryRemaining"));
    parcentTitle->setStringValue(Theme::localized("BatteryPercent"));
    remainValue->setStringValue(QString());
}

void PanelBatteryController::initControler() {
    std::uint8_t charge = 0;
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    // The cast gives null for no device or another keyboard type; the short-circuit then skips the
    // read and charge stays 0.
    if (keyboard != nullptr && keyboard->keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid &&
        keyboard->Q3_GetBatteryRemainIndex(charge) != AppError::NoError) {
        KALVERO_LOG_INFO("Error: Q3_GetBatteryRemainIndex");
        // Drops whatever the failed call may have left in charge.
        charge = 0;
    }
    polingUpdateControls(charge);
}

// Expects 0 to 100, since only the upper end is clamped. At 25, red is capped at 255 and green is
// 127; at 75 they swap.
platform::Color PanelBatteryController::barColor(int charge) {
    const int red = std::min(255, (kFullCharge - charge) * 255 / 50);
    const int green = std::min(255, charge * 255 / 50);
    return platform::Color{red / 255.0, green / 255.0, 0, 1};
}

void PanelBatteryController::polingUpdateControls(std::uint8_t values) {
    // The model reports a charge above 100 as 0; the gauge keeps to that.
    const int charge = values > kFullCharge ? 0 : values;
    batteryValue = charge;
    batteryView->batteryColor = barColor(charge);
    remainValue->setStringValue(QString::number(charge));
    batteryView->batteryValue = charge;
    // Assigning the gauge's fields does not repaint it, so a repaint is requested once both are
    // set.
    batteryView->update();
}

}  // namespace kalvero::q3
