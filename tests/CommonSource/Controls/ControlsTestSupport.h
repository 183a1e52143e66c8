#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Controls/MaskView.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/IMainViewController.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/QtGeometry.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiTestSupport.h"

namespace kalvero::test {

// A main window for the control tests: a real window at a known place, the
// grey dialog mask laid over it on request, full screen on request.
class UiMainController : public IMainViewController {
  public:
    UiMainController() {
        window.resize(800, 600);
        window.show();
        platform::Placement::setOrigin(window, QPointF(100, 100));
    }

    void setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) override { box_ = box; }
    std::shared_ptr<DialogMessageBox> dialogMessageBox() const override { return box_; }
    void PlugInKeyboard() override {}
    void PlugOffKeyboard() override {}
    void setDialogMask(bool enableMask) override {
        if (enableMask && !mask) {
            mask = std::make_unique<MaskView>(&window, window.rect(), roundCorner::all, false);
            mask->show();
        }
    }
    bool hasMaskView() const override { return mask != nullptr; }
    void removeMaskView() override { mask.reset(); }
    void setKeyboardSettingsChanged(bool) override {}
    void updateKeyboardSettingsChanged() override {}
    void stopDevicePolling() override {}
    void startDevicePolling() override {}
    QWidget* baseWindow() const override { return const_cast<QWidget*>(&window); }
    std::optional<platform::Rect> baseWindowFrame() const override {
        return platform::fromQRectF(platform::Placement::frame(window));
    }
    void toggleFullScreen() override {
        window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
    }

    QWidget window;
    std::unique_ptr<MaskView> mask;

  private:
    std::shared_ptr<DialogMessageBox> box_;
};

// Each control test starts from the store's initial values, in the theme and
// application it names.
class ControlsTest : public ::testing::Test {
  protected:
    // The application exists before any widget a fixture holds is built.
    ControlsTest() { uiApplication(); }

    void SetUp() override { AppParam::resetForTesting(); }
    void TearDown() override { AppParam::resetForTesting(); }

    static void useTheme(AppTheme theme) { AppParam::appTheme = theme; }
};

inline QColor qcolor(const platform::Color& color) {
    return platform::toQColor(color);
}

// Gives the widget a title of two full blocks at 40 pixels, so the glyphs'
// cores are fully inked, and whether its rendering shows `colour` in `area`.
template <class Titled>
bool titleDrawnIn(Titled& widget, const QColor& colour, const std::string& name,
                  QRect area = QRect()) {
    widget.setFont(platform::UiFont::system(40));
    widget.setText(widget.text().isEmpty() ? QStringLiteral("██") : widget.text());
    return containsColour(renderToPng(widget, name), area.isNull() ? widget.rect() : area, colour);
}

inline void press(QWidget& widget, QPoint at = QPoint()) {
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, at);
}

inline void release(QWidget& widget, QPoint at = QPoint()) {
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, at);
}

// A double click as the window system delivers it: press and release, then
// the second press as a double click, then its release.
inline void doubleClick(QWidget& widget, QPoint at) {
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, at);
}

// A mouse event sent straight to the widget, with a global position of our choosing.
inline void sendMouse(QWidget& widget, QEvent::Type type, const QPointF& global,
                      Qt::MouseButtons buttons) {
    const QPointF local = widget.mapFromGlobal(global);
    QMouseEvent event(type, local, local, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace kalvero::test
