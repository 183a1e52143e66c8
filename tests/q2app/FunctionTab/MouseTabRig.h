#pragma once

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "devsim/MouseModel.h"
#include "devsim/SimRig.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidBackend.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiTestSupport.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/IMainViewControllerQ2.h"
#include "support/QtMainLoop.h"

namespace kalvero::q2::test {

// Each location matches one device line of the fixture's sim, and the digits after kMouse follow
// that line's firmware: 1013 is the mouse with 10.13. Change both together, as connect() finds the
// mouse by this number.
constexpr std::uint32_t kMouse1013 = 0x01500000;
constexpr std::uint32_t kMouse1012 = 0x01510000;
constexpr std::uint32_t kMouse1009 = 0x01520000;
constexpr std::uint32_t kMouseX04U = 0x01600000;

using Bytes = std::vector<std::uint8_t>;

// The main window as the mouse tabs see it: it counts what it is told and
// keeps the last picture request.
class TabHost : public IMainViewControllerQ2 {
  public:
    QWidget* baseWindow() const override { return nullptr; }
    QWidget* closeButton() const override { return nullptr; }
    QWidget* mainView() const override { return views().body; }
    QWidget* mainHeaderView() const override { return views().header; }
    QWidget* tabBarView() const override { return views().tabBar; }
    // One widget stands for the button of whichever tab is asked for.
    QWidget* tabView(FunctionTab) const override { return views().tab; }
    void setApcTabMenuSelectTitle(const std::string&) override {}
    std::size_t deviceListCount() const override { return 1; }
    bool isExistSameDeviceType() const override { return false; }
    void selectFunctionTab(FunctionTab) override {}
    AppError onSaveTheKeyboard() override { return AppError::NoError; }
    void execFirmwareUpdate() override {}
    void appendKeyboardProfileList() override {}
    void buttonSaveClick() override {}
    void buttonLoadClick() override {}
    void plugInOffKeyboard() override {}
    void updateKeyboardSettingsChanged() override { ++updates; }
    std::optional<platform::Rect> baseWindowFrame() const override { return std::nullopt; }
    void PlugInKeyboard() override {}
    void PlugOffKeyboard() override {}
    void setRerirezedDeviceError(std::int32_t location) override { errors.push_back(location); }
    // The mask is just a flag here: set by this call, cleared by removeMaskView() and read back
    // through hasMaskView().
    void setDialogMask(bool enable) override { mask = enable; }
    bool hasMaskView() const override { return mask; }
    void removeMaskView() override { mask = false; }
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox>) override {}
    void setMSensorTabBodyImage(LoD inLoD) override { sensorPictures.push_back(inLoD); }
    void metMLedTabBodyImage(LedColor inColor, Indicator inIndicator, Logo inLogo) override {
        ledPictures.push_back({inColor, inIndicator, inLogo});
    }

    struct LedPicture {
        LedColor colour;
        Indicator indicator;
        Logo logo;
    };
    // A window of the main window's parts, made on first use (after the
    // application exists).
    struct Views {
        // Owns the other four widgets through Qt's parent chain, so the raw pointers below stay
        // valid as long as this window does.
        std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
        QWidget* header = nullptr;
        QWidget* tabBar = nullptr;
        QWidget* tab = nullptr;
        QWidget* body = nullptr;
    };
    // Const because the overrides that call it are const, which is why views_ is mutable. Later
    // calls return the same widgets, so a test may compare or keep the pointers.
    const Views& views() const {
        if (!views_) {
            views_ = std::make_unique<Views>();
            views_->window->resize(1000, 660);
            views_->header = platform::makeChild<QWidget>(views_->window.get());
            views_->header->setGeometry(0, 0, 1000, 50);
            views_->tabBar = platform::makeChild<QWidget>(views_->window.get());
            views_->tabBar->setGeometry(0, 50, 1000, 40);
            // A child of the tab bar, not of the window: its x of 600 and y of 0 count from the
            // bar, which puts it at (600, 50) in the window.
            views_->tab = platform::makeChild<QWidget>(views_->tabBar);
            views_->tab->setGeometry(600, 0, 160, 40);
            views_->body = platform::makeChild<QWidget>(views_->window.get());
            // Starts where the tab bar ends, 50 + 40 = 90, and has the 1000 by 560 size the tab
            // pictures are drawn at.
            views_->body->setGeometry(0, 90, 1000, 560);
        }
        return *views_;
    }
    mutable std::unique_ptr<Views> views_;
    int updates = 0;
    bool mask = false;
    std::vector<std::int32_t> errors;
    std::vector<LoD> sensorPictures;
    std::vector<LedPicture> ledPictures;
};

// Closes the dialog in a main window's field as soon as it shows, as the
// window does when the device goes.
class DialogCloser {
  public:
    // Keeps a reference to the field, not the dialog in it, so the closer can be made before the
    // dialog exists. The field must outlive the closer.
    explicit DialogCloser(std::shared_ptr<ThemedDialog>& field) {
        QObject::connect(&timer_, &QTimer::timeout, [this, &field] {
            // An empty field or a dialog of another type gives null here, and the timer simply
            // tries again.
            auto* dialog = dynamic_cast<Q2Dialog*>(field.get());
            if (dialog != nullptr && dialog->window() != nullptr && dialog->window()->isVisible()) {
                // Stopped before the close, so that events handled while the dialog closes cannot
                // start a second close.
                timer_.stop();
                closed = true;
                dialog->closeAllWindow();
            }
        });
        // Ticks come from the event loop, so a test can start the closer and then make a call that
        // blocks in a dialog's own loop.
        timer_.start(5);
    }
    bool closed = false;

  private:
    QTimer timer_;
};

// Simulated mice of several firmware versions, one of them connected as the
// older program connects it, and the main window's stand-in.
class MouseTabTest : public ::testing::Test {
  protected:
    // The application comes first, as widgets need it. AppParam is reset before the host is
    // entered, or the reset could wipe the entry.
    MouseTabTest() {
        kalvero::test::uiApplication();
        AppParam::resetForTesting();
        platform::HidBackend::setCurrent(sim.backend);
        AppParam::mainController = &host;
    }
    // The mouse is closed while the simulated backend is still current. The body runs before the
    // members are destroyed, so host and sim still exist when AppParam and the backend let go of
    // them.
    ~MouseTabTest() override {
        if (mouse) {
            mouse->close(false);
        }
        AppParam::resetForTesting();
        platform::HidBackend::setCurrent(nullptr);
    }

    // Opens, defines and loads the mouse at `location`, makes it the program's
    // device; the frame log starts empty afterwards.
    void connect(std::uint32_t location, const std::string& definition = "KM10A14B") {
        mouse = std::make_shared<MouseEntry>();
        // Names the directory that holds Profile; the default definition is read from
        // Profile/KM10A14B.mou below it.
        const char* resources = std::getenv("KALVERO_RESOURCES");
        ASSERT_TRUE(resources);
        ASSERT_EQ(mouse->loadProfile(std::string(resources) + "/Profile/" + definition + ".mou"),
                  kalvero::AppError::NoError);
        ASSERT_EQ(mouse->open(location), kalvero::AppError::NoError);
        ASSERT_EQ(mouse->loadDeviceParam(), kalvero::AppError::NoError);
        // Reached only when profile, open and load have all succeeded, so AppParam is not given a
        // half loaded mouse.
        AppParam::setDevice(mouse);
        AppParam::selectDeviceLocation = static_cast<std::int32_t>(location);
        this->location = location;
        device()->frameLog().clear();
    }
    std::shared_ptr<devsim::SimulatedDevice> device() { return sim.server->device(location); }
    // Gives access to the simulated mouse's own settings, so a test can prepare or check them
    // without a command. The cast throws if the device at this location is not a mouse.
    devsim::MouseModel::Settings& settings() {
        devsim::MouseModel::Settings* result = nullptr;
        device()->withModel([&](devsim::DeviceModel& model) {
            result = &dynamic_cast<devsim::MouseModel&>(model).settings();
        });
        return *result;
    }
    // The frames the mouse received: command byte, then the data bytes.
    std::vector<Bytes> sent() {
        std::vector<Bytes> list;
        for (const auto& record : device()->frameLog().records()) {
            if (record.fromHost) {
                // Byte 3 of a record is the command, byte 5 the data length, and the data start at
                // byte 6. With a length of 3 the frame gets four entries: the command and bytes 6
                // to 8. Lengths above 8 are cut to 8.
                Bytes frame{record.bytes[3]};
                // 0x31 carries eight bytes behind a length byte of 4.
                const int length = record.bytes[3] == 0x31 ? 8 : std::min<int>(record.bytes[5], 8);
                frame.insert(frame.end(), record.bytes.begin() + 6,
                             record.bytes.begin() + 6 + length);
                list.push_back(frame);
            }
        }
        return list;
    }
    Bytes commands() {
        Bytes list;
        for (const Bytes& frame : sent()) {
            // A frame holds at least its command byte, so the first entry exists even when no data
            // followed.
            list.push_back(frame[0]);
        }
        return list;
    }
    void clearLog() { device()->frameLog().clear(); }
    void control(std::string_view name, std::vector<std::int64_t> arguments) {
        std::string error;
        EXPECT_TRUE(device()->control(name, arguments, error)) << error;
    }
    template <typename Done>
    static bool pumpUntil(Done done, double seconds = 200.0) {
        return kalvero::test::pumpUntil(done, seconds);
    }
    // Sends the event straight to the widget, which has handled it on return. A move names no
    // button as its cause, as Qt expects; `held` tells which buttons are down, so pass
    // Qt::NoButton for a release or a plain hover.
    static void mouseEvent(QWidget* widget, QEvent::Type type, QPoint at,
                           Qt::MouseButtons held = Qt::LeftButton) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    // Declared before host and mouse, so it is ready when the constructor takes its backend and is
    // destroyed after both.
    devsim::test::SimRig sim{
        {"mouse KM10A14B 0x01500000 usb 10.13", "mouse KM10A14B 0x01510000 usb 10.12",
         "mouse KM10A14B 0x01520000 usb 10.09", "mouse X04U0912 0x01600000 usb 10.09"}};
    TabHost host;
    std::shared_ptr<MouseEntry> mouse;
    // Set at the end of connect(); device() and the log helpers look the mouse up by it.
    std::uint32_t location = 0;
};

}  // namespace kalvero::q2::test
