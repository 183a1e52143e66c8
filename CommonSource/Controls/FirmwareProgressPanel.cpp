/*
 * Builds a tinted view over the main view once, at the size the main view has at that moment, with
 * two text lines and a progress bar around its vertical middle, and takes it down again in the
 * destructor.
 */
#include "CommonSource/Controls/FirmwareProgressPanel.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

constexpr double kPanelAlpha = 0.7;
constexpr int kIndicatorWidth = 300;

QLabel* whiteLabel(QWidget* parent, const QRect& frame) {
    auto* label = platform::makeChild<QLabel>(parent);
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    return label;
}

}  // namespace

FirmwareProgressPanel::FirmwareProgressPanel(QWidget& mainView, platform::Color ground) {
    updateView = platform::makeChild<BackgroundView>(&mainView, mainView.rect());
    ground.alpha = kPanelAlpha;
    updateView->backgroundColor = ground;
    const int width = mainView.width();
    const int middle = mainView.height() / 2;
    textBlock = whiteLabel(updateView.data(), QRect(0, middle - 60, width, 40));
    textBlock->setFont(platform::UiFont::bold(18));
    textStatus = whiteLabel(updateView.data(), QRect(0, middle + 30, width, 24));
    indicator = platform::makeChild<QProgressBar>(updateView.data());
    indicator->setGeometry((width - kIndicatorWidth) / 2, middle, kIndicatorWidth, 16);
    indicator->setRange(0, 1);
    indicator->setTextVisible(false);
    updateView->show();
    updateView->raise();
}

FirmwareProgressPanel::~FirmwareProgressPanel() {
    // The main view owns the panel and may have deleted it already, which leaves this pointer
    // null. Hiding clears the screen at once, while deleteLater waits for the event loop.
    if (updateView) {
        updateView->hide();
        updateView->deleteLater();
    }
}

void FirmwareProgressPanel::displayMessage(const QString& text) {
    textBlock->setText(text);
}

}  // namespace kalvero
