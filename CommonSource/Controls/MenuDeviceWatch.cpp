/*
 * Compares device counts while a menu is open. The tracking object calls menuWiiShowNotification
 * and menuDidHideNotification; between the two, each timer tick sets a fresh count against the one
 * taken at opening.
 */
#include "CommonSource/Controls/MenuDeviceWatch.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <utility>

#include "platform/core/TimerInterval.h"
#include "platform/ui/MenuTrackingWatch.h"

namespace kalvero {

namespace {

constexpr double kWatchInterval = 0.1;

}  // namespace

// tracking_ is the last member, so it is built after, and destroyed before, the count and timer
// its callbacks touch.
MenuDeviceWatch::MenuDeviceWatch(DeviceCount deviceCount)
    : deviceCount_(std::move(deviceCount)),
      tracking_(std::make_unique<platform::MenuTrackingWatch>(
          [this] { menuWiiShowNotification(); }, [this] { menuDidHideNotification(); })) {}

MenuDeviceWatch::~MenuDeviceWatch() = default;

void MenuDeviceWatch::menuWiiShowNotification() {
    showMenuDeviceListCount_ = deviceCount_();
    if (!showMenuDeviceListCount_) {
        return;
    }
    pollingTimer_ = std::make_unique<QTimer>();
    QObject::connect(pollingTimer_.get(), &QTimer::timeout, this,
                     [this] { polingDeviceCheckTimer(); });
    pollingTimer_->start(platform::timerInterval(kWatchInterval));
}

void MenuDeviceWatch::polingDeviceCheckTimer() {
    if (!showMenuDeviceListCount_) {
        return;
    }
    const std::optional<std::size_t> count = deviceCount_();
    // A count of none is taken as no change. Opened at 2, a reading of 3 goes on to close the
    // menu.
    if (!count || *count == *showMenuDeviceListCount_) {
        return;
    }
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        menu->close();
    }
    // Ends the watch even when no menu was there to close; a repeated call finds no timer left to
    // stop.
    menuDidHideNotification();
}

void MenuDeviceWatch::menuDidHideNotification() {
    showMenuDeviceListCount_.reset();
    if (pollingTimer_) {
        // It may be the timer whose tick runs now.
        pollingTimer_->stop();
        pollingTimer_.release()->deleteLater();
    }
}

}  // namespace kalvero
