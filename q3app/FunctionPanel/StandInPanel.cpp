/*
 * Fills a pane with a centred, localized title and records the calls made to it in public counters
 * and last-value fields. No call reaches a keyboard or changes the title, so the fields are the
 * whole effect.
 */
#include "q3app/FunctionPanel/StandInPanel.h"

#include <QLabel>
#include <utility>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"

namespace kalvero::q3 {

StandInPanel::StandInPanel(ZTView* pane, std::string name) : name_(std::move(name)) {
    if (pane != nullptr) {
        showName(*pane, name_);
    }
}

void StandInPanel::showName(ZTView& pane, const std::string& name) {
    auto* title = platform::makeChild<QLabel>(&pane);
    title->setText(Theme::localized(name));
    title->setAlignment(Qt::AlignCenter);
    // The size is taken once from the pane; no layout makes the label follow a later resize.
    title->setGeometry(0, 0, pane.width(), pane.height());
    // The label covers the whole pane, so without this it would take the mouse events meant for
    // what lies beneath.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText,
                     Theme::color(AppParam::FontColorLight, AppParam::FontColorDark));
    title->setPalette(palette);
}

void StandInPanel::initControler() {
    ++initCount;
}

void StandInPanel::Update_KeyCount() {
    ++keyCountUpdates;
}

void StandInPanel::polingUpdateControls(std::uint8_t values) {
    batteryLevel = values;
}

void StandInPanel::Update_PairingSlotInfo(const WirelessSlotState& state) {
    slotState = state;
    ++slotUpdates;
}

void StandInPanel::setActiveController(bool isActive) {
    active = isActive;
}

void StandInPanel::setLevel(double percent, bool) {
    // Stored before the count goes up, so a thread that sees the new count reads this level or a
    // later one.
    lastLevel = percent;
    ++levelCalls;
}

void StandInPanel::Check_KeyMapFunction() {}

}  // namespace kalvero::q3
