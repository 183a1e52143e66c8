#pragma once

#include <QObject>
#include <QPointer>

#include "CommonSource/Utility/AppError.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace kalvero {
class BackgroundView;
}

namespace kalvero::hub {

// The progress view laid over the main window while a firmware image is sent.
class DialogFirmwareUpdate : public QObject {
  public:
    // Covers `mainView` (the main window's body) until it is dropped.
    explicit DialogFirmwareUpdate(QWidget& mainView);
    ~DialogFirmwareUpdate() override;

    QPointer<BackgroundView> updateView;
    QLabel* textBlock = nullptr;
    QLabel* textStatus = nullptr;
    QProgressBar* indicator = nullptr;

    void displayMessage(const QString& text);
    // Stops the indicator and, for a failure, says what went wrong.
    void showEnd(AppError result);
};

}  // namespace kalvero::hub
