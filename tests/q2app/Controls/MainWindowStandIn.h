#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "platform/ui/Placement.h"
#include "platform/ui/QtGeometry.h"
#include "q2app/Controls/DialogMessageBox.h"
#include "q2app/Utility/IMainController.h"

namespace kalvero::q2::test {

// The older main window as its boxes and dialogs see it: a real window, a
// mask widget laid over it on request, the field that keeps the open box, and
// the same-model test of the device list.
class MainWindowStandIn : public IMainController {
  public:
    MainWindowStandIn() {
        window.resize(800, 600);
        window.show();
        platform::Placement::setOrigin(window, QPointF(100, 100));
    }
    void updateKeyboardSettingsChanged() override {}
    QWidget* baseWindow() const override { return const_cast<QWidget*>(&window); }
    std::optional<platform::Rect> baseWindowFrame() const override {
        return platform::fromQRectF(platform::Placement::frame(window));
    }
    void PlugInKeyboard() override {}
    void PlugOffKeyboard() override {}
    void setRerirezedDeviceError(std::int32_t) override {}
    void setDialogMask(bool enableMask) override {
        if (enableMask && !mask) {
            mask = std::make_unique<QWidget>(&window);
            mask->show();
        }
    }
    bool hasMaskView() const override { return mask != nullptr; }
    void removeMaskView() override { mask.reset(); }
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) override { dialogBox = box; }
    bool isExistSameDeviceType() const override { return sameModelListed; }

    QWidget window;
    std::unique_ptr<QWidget> mask;
    std::shared_ptr<DialogMessageBox> dialogBox;
    // Whether the list holds another device of the connected model.
    bool sameModelListed = false;
};

}  // namespace kalvero::q2::test
