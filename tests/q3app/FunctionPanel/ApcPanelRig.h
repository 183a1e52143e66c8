#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CommonSource/Device/KeyboardRig.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/UiTestSupport.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "support/TestMainController.h"

namespace kalvero::test {

using q3::KeyboardView;
using q3::PanelApcController;

inline constexpr const char* kEarlierModel = "Q3SB1A1002";   // fixed levels, sets 1 and 2
inline constexpr const char* kThirdGenModel = "Q4HA1E1102";  // sixteen user levels, sets 1-4

// A simulated keyboard connected as the main window connects it, with the
// APC panel on a keyboard picture, as the APC group shows them.
class ApcPanelRig {
  public:
    explicit ApcPanelRig(const std::string& model) : sim(model) {
        AppParam::resetForTesting();
        AppParam::mainController = &main;
        // The keys are read into a picture of this height.
        AppParam::mainFrame = platform::Rect{{0, 0}, {1000, 400}};
        keyboard = std::make_shared<KeyboardEntryQ3>();
        connect(*keyboard, model);
        AppParam::setDevice(keyboard);
        AppParam::functionTabSelect = FunctionTab::ApcSetting;
        picture.resize(1000, 400);
        view = new KeyboardView(&picture);
        view->setGeometry(0, 0, 1000, 400);
        view->initView();
        panel = std::make_unique<PanelApcController>(nullptr, view);
        panel->initControler();
        panel->setActiveController(true);
        sim.clearLog();
    }
    ~ApcPanelRig() {
        panel.reset();
        keyboard->close(true);
        AppParam::setDevice(nullptr);
        AppParam::resetForTesting();
    }

    // The keys the panel may give levels, in list order.
    std::vector<KeytopEntryQ3*> buttons() {
        std::vector<KeytopEntryQ3*> keys;
        for (auto& key : keyboard->keytopList) {
            if (key.type == KeytopEntryType::Button && key.tableIndex() >= 0) {
                keys.push_back(&key);
            }
        }
        return keys;
    }
    // A key's level byte in the simulator's set pages (first page `page`).
    int storedLevel(int page, const KeytopEntryQ3& key) {
        const int n = key.tableIndex();
        return sim.workingPage(page + n / 32)[static_cast<std::size_t>(n % 32)];
    }
    std::vector<int> writtenPages() { return sim.pages(0xC2); }
    // A page of the ROM the keyboard keeps after Send.
    std::vector<std::uint8_t> storedPage(int page) {
        std::vector<std::uint8_t> bytes;
        sim.device()->withModel([&](devsim::DeviceModel& model) {
            const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).storedRom();
            bytes.assign(rom.begin() + page * 32, rom.begin() + (page + 1) * 32);
        });
        return bytes;
    }
    // The centre of a key's first rectangle in the picture's (top-left) coordinates.
    QPoint centreOf(const KeytopEntryQ3& key) const {
        const auto& f = key.frame.front();
        return QPoint(static_cast<int>(f.origin.x + f.size.width / 2),
                      view->height() - static_cast<int>(f.origin.y + f.size.height / 2));
    }

    // The application exists before any widget below.
    struct Application {
        Application() { uiApplication(); }
    } application;
    KeyboardRig sim;
    TestMainController main;
    std::shared_ptr<KeyboardEntryQ3> keyboard;
    QWidget picture;
    KeyboardView* view = nullptr;
    std::unique_ptr<PanelApcController> panel;
};

}  // namespace kalvero::test
