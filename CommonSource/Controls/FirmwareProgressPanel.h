#pragma once

#include <QPointer>
#include <QString>

#include "platform/core/Color.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace kalvero {

class BackgroundView;

// The panel laid over a main window's body while a firmware image is sent,
// until the object goes: the body's ground at 70 % so the window shows
// through, a status text in white in the middle, a second text line and a
// progress indicator. The parts are children of the main view.
class FirmwareProgressPanel {
  public:
    FirmwareProgressPanel(QWidget& mainView, platform::Color ground);
    ~FirmwareProgressPanel();
    FirmwareProgressPanel(const FirmwareProgressPanel&) = delete;
    FirmwareProgressPanel& operator=(const FirmwareProgressPanel&) = delete;

    QPointer<BackgroundView> updateView;
    QLabel* textBlock = nullptr;
    QLabel* textStatus = nullptr;
    QProgressBar* indicator = nullptr;

    void displayMessage(const QString& text);
};

}  // namespace kalvero
