#include <QImage>
#include <QPainter>
#include <array>
#include <climits>
#include <cstdlib>

#include "CommonSource/Controls/TabMenuSettingItemView.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/ThemedButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/WindowShadow.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/UiTestSupport.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/FunctionPanel/PanelRemapController.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"
#include "support/WindowInput.h"
#include "support/WindowOwners.h"

namespace kalvero::q3::test {
namespace {

namespace input = kalvero::test::input;

constexpr std::uint8_t kWriteRom = 0xC2;

// KALVERO Q3 Software's window used by hand: clicks where the controls are
// drawn and keys to the window in front, on a simulated Q4.
class WindowByHandTest : public Q3WindowRig {
  protected:
    void SetUp() override {
        Q3WindowRig::SetUp();
        // Message boxes stay up for the test to answer with a key.
        boxAnswer = [](const std::string&) { return -1; };
        serve({kQ4Line});
        start();
    }

    const MainWindowViews& views() { return controller->views(); }
    KeyboardViewController& keyboardArea() { return *views().keyboardViewController; }
    PanelRemapController& remap() {
        return dynamic_cast<PanelRemapController&>(*controller->panels().remap);
    }

    // Waits until the user can click `control` at `at` (a panel slides in).
    static ::testing::AssertionResult reachable(QWidget& control,
                                                std::optional<QPoint> at = std::nullopt) {
        const QPoint point = at.value_or(input::centreOf(control));
        if (pumpUntil([&] { return !input::unreachable(control, point); })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << *input::unreachable(control, point);
    }

    // Presses `key` in the next modal window that comes up (a message box or
    // a dialog opened by the click that follows).
    static std::unique_ptr<input::WhenShown> pressInNextWindow(Qt::Key key) {
        return std::make_unique<input::WhenShown>([key](QWidget& window) {
            // Typed keys go to the window that is in front and active.
            window.activateWindow();
            input::key(window, key);
        });
    }

    void openKeyRemap() {
        ASSERT_TRUE(input::click(*views().mainMenu->menu[2]));
        ASSERT_TRUE(reachable(*remap().keymapDisplaySide));
    }

    // The row `titleKey` of the more menu, open from the ⋯ button; rows of
    // the accessory sub-menu are reached by pointing at its row.
    TabMenuSettingItemView* moreMenuRow(const char* titleKey) {
        const QString title = Theme::localized(titleKey);
        TabMenuSettingItemView* row = nullptr;
        pumpUntil([&] {
            for (QWidget* widget : input::shown<QWidget>()) {
                auto* item = dynamic_cast<TabMenuSettingItemView*>(widget);
                if (item != nullptr && item->titleString == title) {
                    row = item;
                    return true;
                }
            }
            return false;
        });
        return row;
    }

    // The row `titleKey` of the accessory sub-menu, reached as the user does:
    // the ⋯ button, then the pointer on the accessory row.
    TabMenuSettingItemView* accessoryRow(const char* titleKey) {
        EXPECT_TRUE(input::click(*views().moreButton));
        TabMenuSettingItemView* accessory = moreMenuRow("MainAccessorySettings");
        if (accessory == nullptr || !input::moveTo(*accessory)) {
            return nullptr;
        }
        return moreMenuRow(titleKey);
    }

    // The keymap surface `segment` chosen on the remap panel's switch.
    void chooseSurface(int segment) {
        ZTSegmentedControl& sides = *remap().keymapDisplaySide;
        const QPoint at(sides.width() * (2 * segment + 1) / (2 * sides.segmentCount()),
                        sides.height() / 2);
        ASSERT_TRUE(input::click(sides, at));
    }
};

// The pixels of `widget` as its window draws them.
QImage drawn(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// How many pixels of `area` in `parent` differ from the parent's colour just
// outside the area.
int pixelsOffBackground(QWidget& parent, const QRect& area) {
    const QRect around = area.adjusted(-4, -4, 4, 4);
    const QImage picture = parent.grab(around).toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb background = picture.pixel(0, 0);
    int count = 0;
    for (int y = 4; y < picture.height() - 4; ++y) {
        for (int x = 4; x < picture.width() - 4; ++x) {
            count += picture.pixel(x, y) != background ? 1 : 0;
        }
    }
    return count;
}

TEST_F(WindowByHandTest, UndoBringsTheBarAndThePictureBackToTheSurfaceOnTheKeyboard) {
    openKeyRemap();
    ZTCheckBox& bar = *keyboardArea().checkKeyMapping;
    KeyboardView& picture = *keyboardArea().keyboardView;
    ASSERT_EQ(bar.text(), Theme::localized("KeyMap1"));
    const QImage barBefore = drawn(bar);
    const QImage pictureBefore = drawn(picture);

    chooseSurface(1);
    ASSERT_EQ(AppParam::keymapDispSurface, KeymapSurface::B_Surface);
    EXPECT_EQ(bar.text(), Theme::localized("KeyMap2"));
    EXPECT_NE(drawn(bar), barBefore);
    ASSERT_TRUE(views().resetButton->isEnabled());

    // Undo, answered OK with Return in the question's box.
    const auto answer = pressInNextWindow(Qt::Key_Return);
    ASSERT_TRUE(input::click(*views().resetButton));
    ASSERT_TRUE(answer->done());
    EXPECT_EQ(AppParam::keymapDispSurface, KeymapSurface::A_Surface);
    EXPECT_EQ(bar.text(), Theme::localized("KeyMap1"));
    EXPECT_EQ(drawn(bar), barBefore);
    EXPECT_EQ(drawn(picture), pictureBefore);
}

TEST_F(WindowByHandTest, TheMacroSwitchShowsItsPictureOnAndOff) {
    openKeyRemap();
    ThemedButton& macroSwitch = *remap().remapMacroEnableSwitch;
    ASSERT_TRUE(reachable(macroSwitch));
    QWidget& panel = *macroSwitch.parentWidget();
    const bool wasOn = macroSwitch.isChecked();
    std::vector<QImage> states;
    for (int click = 0; click < 2; ++click) {
        ASSERT_TRUE(input::click(macroSwitch));
        EXPECT_EQ(macroSwitch.isChecked(), click == 0 ? !wasOn : wasOn);
        // Drawn, in either state: not the panel's background alone.
        EXPECT_GT(pixelsOffBackground(panel, macroSwitch.geometry()), 40) << "click " << click;
        states.push_back(panel.grab(macroSwitch.geometry()).toImage());
    }
    EXPECT_NE(states[0], states[1]);
}

TEST_F(WindowByHandTest, TheMacKeymapFromTheMoreMenuRepaintsThePicture) {
    openKeyRemap();
    KeyboardView& picture = *keyboardArea().keyboardView;
    const QImage before = drawn(picture);

    TabMenuSettingItemView* macKeymap = accessoryRow("MainMacKeymap");
    ASSERT_NE(macKeymap, nullptr);
    const auto answer = pressInNextWindow(Qt::Key_Return);
    ASSERT_TRUE(input::click(*macKeymap));
    ASSERT_TRUE(pumpUntil([&] { return answer->done(); }));
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    // The keys now carry the Mac layout's assignments, and the picture shows them.
    EXPECT_TRUE(pumpUntil([&] { return drawn(picture) != before; }));
}

TEST_F(WindowByHandTest, EscapeCancelsTheKeySpacerDialogAndWritesNothing) {
    TabMenuSettingItemView* keySpacer = accessoryRow("MainKeySpacer");
    ASSERT_NE(keySpacer, nullptr);
    const std::size_t framesBefore = sim->server->device(kQ4)->frameLog().size();
    bool wasTheDialog = false;
    input::WhenShown escape([&](QWidget& window) {
        const auto& dialog = controller->dialogAccessorySettings();
        wasTheDialog = dialog && dialog->window() == &window;
        window.activateWindow();
        input::key(window, Qt::Key_Escape);
    });
    ASSERT_TRUE(input::click(*keySpacer));
    ASSERT_TRUE(escape.done());
    EXPECT_TRUE(wasTheDialog);
    ASSERT_TRUE(controller->dialogAccessorySettings());
    EXPECT_EQ(controller->dialogAccessorySettings()->window(), nullptr);  // closed by its opener
    for (const auto& frame : hostFrames(kQ4, framesBefore)) {
        EXPECT_NE(frame.size() > 3 ? frame[3] : 0, kWriteRom);
    }
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(WindowByHandTest, TheMeterCaptionsReadDownTheColumnWithTheBands) {
    ASSERT_TRUE(input::click(*views().mainMenu->menu[1]));
    auto& apc = dynamic_cast<PanelApcController&>(*controller->panels().apc);
    ASSERT_TRUE(reachable(*apc.keyStrokeMeterView));
    apc.setMeterValue(static_cast<int>(apc.meter.size()));
    // The segment beside a caption, by the caption's vertical centre.
    const auto segmentBeside = [&apc](const QWidget& caption) {
        const int centre = caption.mapTo(&apc, caption.rect().center()).y();
        std::size_t nearest = 0;
        int best = INT_MAX;
        for (std::size_t i = 0; i < apc.meter.size(); ++i) {
            const int y = apc.meter[i]->mapTo(&apc, apc.meter[i]->rect().center()).y();
            if (std::abs(y - centre) < best) {
                best = std::abs(y - centre);
                nearest = i;
            }
        }
        return nearest;
    };
    const std::array<platform::Color, 5> bands = {
        AppParam::KeyStrokeMeterLevel0, AppParam::KeyStrokeMeterLevel1,
        AppParam::KeyStrokeMeterLevel2, AppParam::KeyStrokeMeterLevel3,
        AppParam::KeyStrokeMeterLevel4};
    std::size_t previous = 0;
    for (std::size_t n = 0; n < apc.meterCaption.size(); ++n) {
        const ZTTextField& caption = *apc.meterCaption[n];
        EXPECT_EQ(caption.text(), Theme::localized("ApcLevel" + std::to_string(n)));
        const std::size_t segment = segmentBeside(caption);
        EXPECT_EQ(apc.meter[segment]->layer.backgroundColor, platform::toQColor(bands[n]))
            << "ApcLevel" << n << " beside segment " << segment;
        if (n > 0) {
            EXPECT_GT(segment, previous) << "ApcLevel" << n;
        }
        previous = segment;
    }
    EXPECT_EQ(apc.meterFull->text(), Theme::localized("BatteryFull"));
    EXPECT_EQ(segmentBeside(*apc.meterFull), apc.meter.size() - 1);
}

// The shadow window under `window`, or none.
WindowShadow* shadowOf(const QWidget& window) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* shadow = dynamic_cast<WindowShadow*>(top);
        if (shadow != nullptr && shadow->isVisible() &&
            shadow->geometry().contains(window.geometry())) {
            return shadow;
        }
    }
    return nullptr;
}

// The screen as the window system stacks `windows` (bottom first), each
// window over its shadow, cut to the first window's place.
QImage composed(const std::vector<QWidget*>& windows) {
    const QRect screen = windows.front()->geometry();
    QImage picture(screen.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (QWidget* window : windows) {
        if (WindowShadow* shadow = shadowOf(*window); shadow != nullptr && window != windows[0]) {
            painter.drawImage(shadow->geometry().topLeft() - screen.topLeft(),
                              shadow->grab().toImage());
        }
        painter.drawImage(window->geometry().topLeft() - screen.topLeft(),
                          window->grab().toImage());
    }
    return picture;
}

TEST_F(WindowByHandTest, AMessageBoxOverADialogReadsAsASecondWindow) {
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        AppParam::appTheme = theme;
        QWidget* dialogWindow = nullptr;
        QImage screen;
        int shaded = 0;
        input::WhenShown inDialog([&](QWidget& dialog) {
            dialogWindow = &dialog;
            input::WhenShown inBox([&](QWidget& box) {
                ASSERT_NE(shadowOf(dialog), nullptr);
                WindowShadow* shadow = shadowOf(box);
                ASSERT_NE(shadow, nullptr);
                // Under the box's bottom edge, over the dialog, the shadow darkens.
                const QImage cast = shadow->grab().toImage();
                const int below = box.geometry().bottom() + 2 - shadow->geometry().top();
                for (int x = 0; x < cast.width(); ++x) {
                    shaded += qAlpha(cast.pixel(x, below)) > 0 ? 1 : 0;
                }
                screen = composed({&controller->window(), &dialog, &box});
                input::key(box, Qt::Key_Escape);
            });
            AppUtil::messageBox("MacKeymapExec", "OK", "MsgCancel");
            input::key(dialog, Qt::Key_Escape);
        });
        controller->clickTabMenuItem(nullptr, FunctionItem::MainAccessorySubKeySpacer);
        ASSERT_NE(dialogWindow, nullptr);
        EXPECT_GT(shaded, 100);
        screen.save(kalvero::test::snapshotFolder() + "/box-over-dialog-" +
                    (theme == AppTheme::Dark ? "dark" : "light") + ".png");
    }
}

// The ⋯ menu belongs to the window, its sub-menu to the menu, a dialog
// opened from the sub-menu to the window and a box opened over the dialog
// to the dialog, each from the moment the window system makes its window.
TEST_F(WindowByHandTest, EachMenuDialogAndBoxBelongsToTheWindowItOpensFrom) {
    kalvero::test::WindowOwners owners;
    TabMenuSettingItemView* spacer = accessoryRow("MainKeySpacer");
    ASSERT_NE(spacer, nullptr);
    TabMenuSettingItemView* accessory = moreMenuRow("MainAccessorySettings");
    ASSERT_NE(accessory, nullptr);
    QWidget* menu = accessory->window();
    QWidget* subMenu = spacer->window();
    ASSERT_NE(menu, subMenu);
    EXPECT_EQ(owners.parentAtBirth(*menu), controller->window().windowHandle());
    EXPECT_EQ(owners.parentAtBirth(*subMenu), menu->windowHandle());

    QWindow* dialogHandle = nullptr;
    QWindow* dialogParent = nullptr;
    QWindow* boxParent = nullptr;
    input::WhenShown inDialog([&](QWidget& dialog) {
        dialogHandle = dialog.windowHandle();
        dialogParent = owners.parentAtBirth(dialog);
        input::WhenShown inBox([&](QWidget& box) {
            boxParent = owners.parentAtBirth(box);
            box.activateWindow();
            input::key(box, Qt::Key_Escape);
        });
        AppUtil::messageBox("MacKeymapExec", "OK", "MsgCancel");
        dialog.activateWindow();
        input::key(dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(input::click(*spacer));
    ASSERT_TRUE(pumpUntil([&] { return inDialog.done(); }));
    EXPECT_EQ(dialogParent, controller->window().windowHandle());
    ASSERT_NE(dialogHandle, nullptr);
    EXPECT_EQ(boxParent, dialogHandle);
    const std::vector<std::string> orphans = owners.orphans();
    EXPECT_TRUE(orphans.empty()) << orphans.front();
}

}  // namespace
}  // namespace kalvero::q3::test
