#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/TabMenuSettingItemView.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/ZTApcUserButton.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/ModalSession.h"
#include "platform/ui/UiTestSupport.h"
#include "q3app/Dialog/DialogMacroEditor.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/FunctionPanel/PanelDeviceController.h"
#include "q3app/FunctionPanel/PanelHeatmapController.h"
#include "q3app/FunctionPanel/PanelRemapController.h"
#include "q3app/FunctionPanel/PanelWirelessController.h"
#include "q3app/MainPanelController.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"
#include "support/TextFit.h"
#include "support/WindowInput.h"

namespace kalvero::q3::test {
namespace {

namespace input = kalvero::test::input;

struct Look {
    AppTheme theme;
    const char* language;
};

std::string nameOf(const Look& look) {
    return std::string(look.theme == AppTheme::Dark ? "dark" : "light") + "-" + look.language;
}

// Every window and dialog the program opens on the default simulated
// keyboards, in each theme and language, with no label's text cut. When
// $KALVERO_UI_SNAPSHOTS names a folder, each window is also written there as
// a PNG file named after what it is: the fit is checked on the widgets, so
// the files are for a person to look at.
class WindowTextSurveyTest : public Q3WindowRig, public ::testing::WithParamInterface<Look> {
  protected:
    void SetUp() override {
        Q3WindowRig::SetUp();
        AppParam::appTheme = GetParam().theme;
        // Dialogs and boxes are looked at, then ended as Cancel.
        dialogAnswer = 0;
        whileDialogUp = [this] { surveyFront(); };
        boxAnswer = [this](const std::string&) {
            surveyFront();
            return 0;
        };
        watch_.setInterval(5);
        QObject::connect(&watch_, &QTimer::timeout, [this] { endFront(); });
    }

    void TearDown() override {
        watch_.stop();
        Q3WindowRig::TearDown();
    }

    // Looks at `window` once: its cut labels, and a picture of it when asked.
    void survey(QWidget& window, const std::string& what) {
        if (!firstLookAt(window)) {
            return;
        }
        const std::string name = what + "-" + nameOf(GetParam());
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            // A pane at or beyond the edge of the strip's clip is looked at
            // when it has slid in.
            if (!wholeOnScreen(*label)) {
                continue;
            }
            if (std::string why = kalvero::test::cutText(*label); !why.empty()) {
                cuts.push_back(name + ": " + why);
            }
        }
        for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
            if (!wholeOnScreen(*field)) {
                continue;
            }
            if (std::string why = kalvero::test::cutText(*field); !why.empty()) {
                cuts.push_back(name + ": " + why);
            }
        }
        // A list that cannot scroll sideways ends a row too long for it in "…".
        for (const QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
            if (list->isVisible() && qobject_cast<const QHeaderView*>(list) == nullptr &&
                list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                list->textElideMode() == Qt::ElideNone) {
                cuts.push_back(name + ": " + kalvero::test::input::describe(list) +
                               " cuts its long rows without \"…\"");
            }
        }
        kalvero::test::renderForLooking(window, name);
        ++windowsSeen;
    }

    // Whether `window` is new to the survey; it is not from now on.
    bool firstLookAt(QWidget& window) {
        std::erase_if(surveyed_, [](const QPointer<QWidget>& seen) { return seen.isNull(); });
        if (std::find(surveyed_.begin(), surveyed_.end(), &window) != surveyed_.end()) {
            return false;
        }
        surveyed_.emplace_back(&window);
        return true;
    }
    void forget(QWidget& window) {
        std::erase_if(surveyed_,
                      [&window](const QPointer<QWidget>& seen) { return seen == &window; });
    }

    static bool wholeOnScreen(const QWidget& widget) {
        return QRegion(widget.rect()).subtracted(widget.visibleRegion()).isEmpty();
    }

    // The modal window in front, looked at under the name of its class.
    void surveyFront() {
        if (QWidget* front = QApplication::activeModalWidget()) {
            survey(*front, frontName());
        }
    }
    std::string frontName() const { return current_.empty() ? "dialog" : current_; }

    // While a dialog is opened by a call: look at it, then end it as Cancel.
    void endFront() {
        QWidget* front = QApplication::activeModalWidget();
        if (front == nullptr || !front->isVisible()) {
            return;
        }
        surveyFront();
        if (inside_) {
            auto act = std::move(inside_);
            inside_ = nullptr;
            act();
            return;
        }
        platform::ModalSession::stop(*front, 0);
    }

    // Runs `open`, which shows a modal window and returns when it has ended;
    // `inside` runs once while it is up (to open what it opens in turn).
    void openModal(const std::string& what, const std::function<void()>& open,
                   std::function<void()> inside = {}) {
        current_ = what;
        inside_ = std::move(inside);
        const int before = windowsSeen;
        watch_.start();
        open();
        watch_.stop();
        EXPECT_GT(windowsSeen, before) << what << " did not open";
        current_.clear();
    }

    // The main window on each of its tabs.
    void surveyMainWindow(const std::string& what) {
        for (int tab = 0; tab < 3; ++tab) {
            if (!controller->views().mainMenu->menu[static_cast<std::size_t>(tab)]->isEnabled()) {
                continue;
            }
            controller->clickMenu(tab);
            // Each pane of the tab's strip as it slides in.
            for (int step = 0; step < 4; ++step) {
                settleStrip();
                forget(controller->window());
                survey(controller->window(),
                       what + "-tab" + std::to_string(tab) + "-" + std::to_string(step));
                controller->pushNextPanel();
            }
        }
    }

    // Waits until the panel strip has come where its last scroll takes it.
    void settleStrip() {
        const QWidget& strip = *controller->views().strip;
        const MainPanelController& panels = controller->mainPanelController();
        ASSERT_TRUE(pumpUntil([&] { return strip.x() == panels.stripTargetX(); }));
    }

    // The more menu and its accessory sub-menu, each its own window.
    void surveyMoreMenu(const std::string& keyboard) {
        controller->buttonMoreClick();
        const auto row = [](const char* key) {
            TabMenuSettingItemView* found = nullptr;
            pumpUntil([&] {
                for (QWidget* widget : input::shown<QWidget>()) {
                    auto* item = dynamic_cast<TabMenuSettingItemView*>(widget);
                    if (item != nullptr && item->titleString == Theme::localized(key)) {
                        found = item;
                        return true;
                    }
                }
                return false;
            });
            return found;
        };
        TabMenuSettingItemView* accessory = row("MainAccessorySettings");
        ASSERT_NE(accessory, nullptr);
        survey(*accessory->window(), keyboard + "-more-menu");
        ASSERT_TRUE(input::moveTo(*accessory));
        TabMenuSettingItemView* spacer = row("MainKeySpacer");
        ASSERT_NE(spacer, nullptr);
        survey(*spacer->window(), keyboard + "-more-menu-accessory");
        controller->mouseDownPopoverMaskView(nullptr);
    }

    void surveyMainDialogs(const std::string& keyboard) {
        const std::vector<std::pair<const char*, FunctionItem>> fromMenu = {
            {"profile-manager", FunctionItem::MainProfileManager},
            {"device-reset", FunctionItem::MainResetSettings},
            {"key-spacer", FunctionItem::MainAccessorySubKeySpacer},
            {"print", FunctionItem::MainAccessorySubPrint},
        };
        for (const auto& [what, item] : fromMenu) {
            openModal(keyboard + "-" + what,
                      [&, item = item] { controller->clickTabMenuItem(nullptr, item); });
        }
        openModal(keyboard + "-settings", [&] { controller->clickMenu(3); });
        openModal(keyboard + "-firmware-notice", [&] { controller->showFirmwareCheckDialog(); });
        for (const char* key : {"MainYouWantToDiscardChanges", "ApplicationExitCheck",
                                "MacKeymapExec", "MsgLostRerirezionToDevice"}) {
            openModal(keyboard + "-message-" + key,
                      [key] { AppUtil::messageBox(key, "OK", "MsgCancel"); });
        }
    }

    void surveyPanelDialogs(const std::string& keyboard) {
        FunctionPanels& panels = controller->panels();
        auto& device = dynamic_cast<PanelDeviceController&>(*panels.device);
        openModal(keyboard + "-rename", [&] { device.pushEditButton(); });
        if (auto* wireless = dynamic_cast<PanelWirelessController*>(panels.wireless.get())) {
            openModal(keyboard + "-eco-mode-custom", [&] { wireless->pushEcoCustomButton(); });
        }
        auto& heatmap = dynamic_cast<PanelHeatmapController&>(*panels.heatmap);
        openModal(keyboard + "-preview-heatmap", [&] { heatmap.buttonPreview_HeatMap->click(); });

        auto& apc = dynamic_cast<PanelApcController&>(*panels.apc);
        controller->clickMenu(1);
        openModal(keyboard + "-preview-apc", [&] { apc.pushPreviewAPC(); });
        if (!apc.apcUserControlList.empty()) {
            apc.apcUserControlList.front().button->setChecked(true);
            openModal(keyboard + "-apc-user-custom", [&] { apc.showDialogApcUserCustomEditor(); });
        }

        auto& remap = dynamic_cast<PanelRemapController&>(*panels.remap);
        controller->clickMenu(2);
        openModal(keyboard + "-shortcut-editor", [&] { remap.showDialogShortcutKeySettings(0); });
        openModal(
            keyboard + "-macro-editor", [&] { remap.showDialogMacroSettings(0); },
            [this, keyboard] {
                auto* editor =
                    dynamic_cast<DialogMacroEditor*>(controller->dialogMacroEditor.get());
                ASSERT_NE(editor, nullptr);
                // A timer of its own: the watcher's is busy until this returns.
                QWidget* opener = editor->window();
                input::WhenShown event(
                    [opener](QWidget& window) {
                        return &window != opener && &window == QApplication::activeModalWidget();
                    },
                    [this, keyboard](QWidget& window) {
                        survey(window, keyboard + "-macro-event");
                        platform::ModalSession::stop(window, 0);
                    });
                editor->addKeyEvent();
                EXPECT_TRUE(event.done());
                platform::ModalSession::stop(*editor->window(), 0);
            });
    }

    void expectNothingCut() {
        EXPECT_TRUE(cuts.empty()) << [this] {
            std::string all;
            for (const std::string& cut : cuts) {
                all += "\n  " + cut;
            }
            return all;
        }();
    }

    std::vector<std::string> cuts;
    int windowsSeen = 0;

  private:
    QTimer watch_;
    // The windows looked at; one that has ended since is null here, so a new
    // window the allocator places at its address is looked at as new.
    std::vector<QPointer<QWidget>> surveyed_;
    std::string current_;
    std::function<void()> inside_;
};

TEST_P(WindowTextSurveyTest, EveryWindowWithAQ4OrAQ3ShowsItsTextsWhole) {
    const struct {
        std::string line;
        std::int64_t location;
        const char* name;
    } keyboards[] = {{kQ4Line, kQ4, "q4"},
                     {"keyboard-q3 Q3UD1A1201 0x01700000 usb 01.03", 0x01700000, "q3"}};
    for (const auto& keyboard : keyboards) {
        serveAfresh({keyboard.line});
        start(true, GetParam().language);
        ASSERT_EQ(controller->conectDeviceLocation(), keyboard.location);
        const std::string name = keyboard.name;
        surveyMainWindow("main-" + name);
        surveyMoreMenu(name);
        surveyMainDialogs(name);
        surveyPanelDialogs(name);
    }
    expectNothingCut();
}

TEST_P(WindowTextSurveyTest, TheWindowWithoutAKeyboardShowsItsTextsWhole) {
    serve({});
    start(true, GetParam().language);
    surveyMainWindow("main-none");
    openModal("settings-none", [&] { controller->clickMenu(3); });
    expectNothingCut();
}

INSTANTIATE_TEST_SUITE_P(Looks, WindowTextSurveyTest,
                         ::testing::Values(Look{AppTheme::Light, "en"}, Look{AppTheme::Dark, "en"},
                                           Look{AppTheme::Light, "ja"}, Look{AppTheme::Dark, "ja"}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.theme == AppTheme::Dark ? "Dark"
                                                                                   : "Light") +
                                    "_" + info.param.language;
                         });

}  // namespace
}  // namespace kalvero::q3::test
