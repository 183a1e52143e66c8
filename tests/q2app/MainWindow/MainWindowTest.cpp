/*
 * Runs the main window in the test process against simulated devices and checks it from outside:
 * through its views, the shared AppParam state, the recorded message boxes and the devices' frame
 * logs. The window tests serve devices first and then start the program, since the window connects
 * while starting; AppParam values that should steer the connection are set before start(), and
 * change flags after it. Questions are answered by boxAnswer, which is read when a box comes up,
 * so it is set before the action that asks. The first two tests need no window and check plain
 * text functions.
 */
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/VersionInfo/DialogVersionInfo.h"
#include "q2app/Controls/KeyboardListItem.h"
#include "q2app/Controls/KeyboardListItemView.h"
#include "q2app/Controls/KeyboardListView.h"
#include "q2app/Controls/MainTabView.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/KeyboardView/KeyboardView.h"
#include "q2app/MainWindow/DeviceLabels.h"
#include "q2app/MainWindow/MainWindow.h"
#include "support/QtMainLoop.h"
#include "support/WindowInput.h"
#include "tests/q2app/MainWindow/Q2WindowRig.h"

namespace kalvero::q2::test {
namespace {

using Q2Window = Q2WindowRig;
namespace input = kalvero::test::input;

TEST(ProgramStartupTest, TheFirstPreferredLanguageChoosesTheTexts) {
    EXPECT_EQ(kalvero::AppUtil::languageOf({"ja-JP", "en-US"}), AppLanguage::Japanese);
    EXPECT_EQ(kalvero::AppUtil::languageOf({"en-US", "ja-JP"}), AppLanguage::English);
    // A language that is neither of the two falls back to English, while an empty list below gives
    // no language at all, so callers must handle nullopt.
    EXPECT_EQ(kalvero::AppUtil::languageOf({"de"}), AppLanguage::English);
    EXPECT_EQ(kalvero::AppUtil::languageOf({}), std::nullopt);
}

TEST(DeviceLabelsTest, ModelNumberAndFirmwareTexts) {
    const DeviceLabels mouse("KALVERO M1", "KM10A14B", "10.14b", true);
    // A mouse's number gets the prefix KV and is split after six characters: KM10A14B becomes
    // KVKM10A1 and revision 4B. The firmware's letter is shown in upper case.
    EXPECT_EQ(*mouse.modelNumber, Theme::localized("ModelNumber") + " KVKM10A1 Rev 4B");
    EXPECT_EQ(*mouse.firmware, Theme::localized("FirmwareVersion") + "  10.14B");
    EXPECT_EQ(*mouse.modelName, "KALVERO M1  10.14B");
    const DeviceLabels shortMouse("M", "KM10", std::nullopt, true);
    // Four characters leave nothing for the revision, so the text ends after "Rev " instead of
    // failing. Without a firmware version the firmware and model name texts stay unset.
    EXPECT_EQ(*shortMouse.modelNumber, Theme::localized("ModelNumber") + " KVKM10 Rev ");
    EXPECT_FALSE(shortMouse.firmware);
    EXPECT_FALSE(shortMouse.modelName);
    const DeviceLabels keyboard("K", "TX1234AB", std::nullopt, false);
    // With the last argument false the number is shown whole, with neither prefix nor revision.
    EXPECT_EQ(*keyboard.modelNumber, Theme::localized("ModelNumber") + " TX1234AB");
}

TEST_F(Q2Window, WithoutSettingsTheKeyboardConnectsOnTheApcTabInTheDarkTheme) {
    serve({kApcKeyboardLine});
    start();
    // The fixture's SetUp() removed the settings folders and reset AppParam, so these values are
    // the program's defaults.
    EXPECT_EQ(q2::AppParam::appTheme, AppTheme::Dark);
    EXPECT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
    EXPECT_EQ(q2::AppParam::functionTabSelect, FunctionTab::ApcSetting);
    const auto& v = controller->views();
    EXPECT_EQ(v.apcTabView->tabStatus, TabStatus::active);
    EXPECT_EQ(v.keylockTabView->tabGradient, TabGradient::left);
    EXPECT_FALSE(v.apcTabMenuSelectView->isHidden());
    EXPECT_TRUE(v.mouseButtonTabView->isHidden());
    EXPECT_TRUE(v.keyboardErrorView->isHidden());
    ASSERT_NE(controller->currentKeyboardView(), nullptr);
    EXPECT_TRUE(controller->currentKeyboardView()->bodyImage.has_value());
    EXPECT_EQ(v.keyboardNameLabel->text().toStdString(), q2::AppParam::device()->modelName());
    render(controller->window(), "keyboard");

    // The keys are turned bottom-up in the picture's own height, and the
    // window shows a key cap of the definition's picture under a key.
    KeyboardView& view = *controller->currentKeyboardView();
    EXPECT_EQ(q2::AppParam::mainFrame.size.height, view.height());
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntry>(q2::AppParam::device());
    ASSERT_TRUE(keyboard && view.buttonImage);
    const auto key = std::find_if(keyboard->keytopList.begin(), keyboard->keytopList.end(),
                                  [](const KeytopEntry& k) { return k.name == "A"; });
    ASSERT_NE(key, keyboard->keytopList.end());
    const platform::Rect& top = key->keytop.front();
    // Key rectangles count y from the bottom edge, Qt from the top. In a view 200 high, a key at y
    // 30 with height 20 has its centre at 200 - (30 + 10) = 160.
    const QPointF centre(top.origin.x + top.size.width / 2,
                         view.height() - (top.origin.y + top.size.height / 2));
    const QImage& caps = *view.buttonImage;
    // The picture may have another pixel size than the view, so the point is scaled on each axis:
    // x 100 in a view 400 wide is x 200 in a picture 800 wide.
    const QColor cap = caps.pixelColor((QPointF(centre.x() * caps.width() / view.width(),
                                                centre.y() * caps.height() / view.height()))
                                           .toPoint());
    // The cap must be opaque at this point, or the window would show it mixed with what lies
    // beneath and the colours could not be compared.
    EXPECT_EQ(cap.alpha(), 255);
    const QColor shown = view.grab().toImage().pixelColor(centre.toPoint());
    EXPECT_NEAR(shown.red(), cap.red(), 3);
    EXPECT_NEAR(shown.blue(), cap.blue(), 3);
}

TEST_F(Q2Window, WithoutTheDefaultsFileTheWindowIsNeverShown) {
    serve({kApcKeyboardLine});
    const char* resources = std::getenv("KALVERO_RESOURCES");
    // Copied before setenv(), which may invalidate the pointer that getenv() returned.
    const std::string saved = resources ? resources : "";
    const fs::path empty = fs::temp_directory_path() / "kalvero-q2-no-resources";
    fs::create_directories(empty);
    setenv("KALVERO_RESOURCES", empty.c_str(), 1);
    // The controller is built by hand because start() asserts that viewDidLoad() succeeds, and
    // here it has to fail.
    controller = std::make_unique<MainViewController>(delegate);
    const bool loaded = controller->viewDidLoad();
    setenv("KALVERO_RESOURCES", saved.c_str(), 1);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(controller->window().isVisible());
    // frameCount() takes the whole log, not just the host's frames, so zero means that no exchange
    // was recorded at all.
    EXPECT_EQ(frameCount(kApcKeyboard), 0u) << "the devices are not touched";
}

TEST_F(Q2Window, TabsOfTheOtherKindShowTheirKeyboardCounterpart) {
    serve({kApcKeyboardLine});
    struct Case {
        FunctionTab saved;
        FunctionTab shownButton;
    };
    const Case cases[] = {{FunctionTab::LedSetting, FunctionTab::ApcSetting},
                          {FunctionTab::MSensorSetting, FunctionTab::OtherSetting},
                          {FunctionTab::MLedSetting, FunctionTab::GamingSetting}};
    start();
    for (const Case& c : cases) {
        controller->selectFunctionTab(c.saved);
        // The mouse tab stays the selected value; just the button and the picture are those of its
        // keyboard counterpart. Code that reads functionTabSelect must therefore expect either
        // kind of tab with a keyboard connected.
        EXPECT_EQ(q2::AppParam::functionTabSelect, c.saved);
        auto* shown = static_cast<MainTabView*>(controller->tabView(c.shownButton));
        EXPECT_EQ(shown->tabStatus, TabStatus::active) << static_cast<int>(c.saved);
        EXPECT_EQ(controller->currentKeyboardView(),
                  controller->tabController(c.shownButton).keyboardView());
    }
    // The gradients point away from the chosen tab on both sides.
    controller->selectFunctionTab(FunctionTab::GamingSetting);
    EXPECT_EQ(controller->views().apcTabView->tabGradient, TabGradient::right);
    EXPECT_EQ(controller->views().settingTabView->tabGradient, TabGradient::left);
    EXPECT_EQ(controller->views().keylockTabView->tabGradient, TabGradient::none);
}

TEST_F(Q2Window, AKeyboardWithoutApcShowsTheKeyLockTab) {
    serve({kPlainKeyboardLine});
    start();
    EXPECT_EQ(controller->conectDeviceLocation(), kPlainKeyboard);
    EXPECT_EQ(q2::AppParam::functionTabSelect, FunctionTab::GamingSetting);
    // The APC tab is disabled for this model, which is why the selection moves to GamingSetting
    // instead of the usual ApcSetting.
    EXPECT_FALSE(controller->views().apcTabView->tabEnabled);
    render(controller->window(), "keylock");
}

TEST_F(Q2Window, TheMouseShowsItsFourTabsAndItsLabels) {
    serve({kMouseLine});
    start();
    EXPECT_EQ(controller->conectDeviceLocation(), kMouse);
    const auto& v = controller->views();
    for (auto* tab : v.mouseTabs()) {
        EXPECT_FALSE(tab->isHidden());
    }
    EXPECT_TRUE(v.apcTabView->isHidden());
    // The same mapping in the other direction: the selected value is still the keyboard's
    // ApcSetting, yet the tab drawn as active is the mouse's button tab.
    EXPECT_EQ(q2::AppParam::functionTabSelect, FunctionTab::ApcSetting);
    EXPECT_EQ(v.mouseButtonTabView->tabStatus, TabStatus::active);
    EXPECT_TRUE(v.keyboardModelLabel->text().contains(" KVKM10A1 Rev 4B"));
    render(controller->window(), "mouse");
}

TEST_F(Q2Window, TheMaskCoversBodyAndButtonsUnderTheTabRow) {
    serve({kApcKeyboardLine});
    start();
    controller->setDialogMask(true);
    QWidget* mask = controller->maskView();
    ASSERT_NE(mask, nullptr);
    const auto& v = controller->views();
    // The mask's geometry is compared in window coordinates, so the tab bar's origin is mapped up
    // to the window first.
    EXPECT_EQ(mask->geometry().top(), v.tabBarView->mapTo(&controller->window(), QPoint()).y());
    // QRect's bottom is its last pixel row: a window 600 high ends at 599. The same holds for the
    // right edge below.
    EXPECT_EQ(mask->geometry().bottom(), controller->window().height() - 1);
    // Across the whole width, the tab row to its end included.
    EXPECT_EQ(mask->geometry().left(), 0);
    EXPECT_EQ(mask->geometry().right(), controller->window().width() - 1);
    render(controller->window(), "mask");
    controller->setDialogMask(false);
    // Lifting the mask leaves no view behind, so maskView() doubles as the test for whether the
    // window is masked.
    EXPECT_EQ(controller->maskView(), nullptr);
}

TEST_F(Q2Window, SendAnsweredNoStoresNothingAndKeepsTheButton) {
    serve({kMouseLine});
    start();
    q2::AppParam::keyboardSettingsChanged = true;
    // Setting the flag alone does not touch the button; this call brings the button in line with
    // it.
    controller->updateKeyboardSettingsChanged();
    ASSERT_FALSE(controller->views().sendButton->isHidden());
    const std::size_t before = frameCount(kMouse);
    boxAnswer = 0;
    controller->pushSendButton();
    EXPECT_EQ(shownBoxes, std::vector<std::string>{"CheckMouseSettingsSave"});
    // An equal count shows that the refused send exchanged nothing with the mouse, not merely that
    // the store command was missing.
    EXPECT_EQ(frameCount(kMouse), before);
    EXPECT_FALSE(controller->views().sendButton->isHidden());
    EXPECT_EQ(controller->maskView(), nullptr);

    boxAnswer = 1;
    controller->pushSendButton();
    // The refused attempt added no frames, so the earlier count still marks the start of this one.
    // Command 0x04 makes the device store its settings.
    EXPECT_TRUE(hasCommand(hostFrames(kMouse, before), 0x04));
    EXPECT_TRUE(controller->views().sendButton->isHidden());
}

TEST_F(Q2Window, QuitWithUnsavedChangesAsksAndWritesTheSettingsWithoutStoring) {
    serve({kApcKeyboardLine});
    start();
    q2::AppParam::keyboardSettingsChanged = true;
    const std::size_t before = frameCount(kApcKeyboard);
    boxAnswer = 0;
    // A false result keeps the program open. The settings file must not exist yet, because it is
    // written only once the quit is accepted.
    EXPECT_FALSE(controller->windowClosing());
    EXPECT_FALSE(fs::exists(settingsFile()));
    boxAnswer = 1;
    EXPECT_TRUE(controller->windowClosing());
    // The list gathers boxes over the whole test, so the refused and the accepted quit leave one
    // entry each.
    EXPECT_EQ(shownBoxes,
              (std::vector<std::string>{"ApplicationExitCheck", "ApplicationExitCheck"}));
    // Counted from before both attempts: neither one may make the keyboard store, since quitting
    // saves to the settings file instead.
    EXPECT_FALSE(hasCommand(hostFrames(kApcKeyboard, before), 0x04));
    EXPECT_TRUE(fs::exists(settingsFile()));
}

TEST_F(Q2Window, AKeyboardInItsUpdaterIsConnectedAfterTheRetryMessage) {
    serve({kApcKeyboardLine});
    std::string error;
    const std::vector<std::int64_t> inUpdater{1};
    // The keyboard is switched to its updater before start(), so the first connection already
    // finds it in that state. boxAnswer stays at 1, which accepts the retry.
    ASSERT_TRUE(sim->server->device(kApcKeyboard)->control("updater", inUpdater, error)) << error;
    start();
    ASSERT_FALSE(shownBoxes.empty());
    EXPECT_EQ(shownBoxes.front(), "RetryFirmwareUpdate");
    EXPECT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
}

TEST_F(Q2Window, QuittingOnTheMouseStoresItsRestoredSettings) {
    serve({kMouseLine});
    start();
    const std::size_t before = frameCount(kMouse);
    EXPECT_TRUE(controller->windowClosing());
    // Unlike the keyboard's quit, closing with a mouse sends the store command, and this test does
    // not set the changed flag to get it.
    EXPECT_TRUE(hasCommand(hostFrames(kMouse, before), 0x04));
}

TEST_F(Q2Window, QuitIsRefusedWhileADialogIsUpButNotForTheMouseProfileDialogs) {
    serve({kMouseLine});
    start();
    // Filling the field is enough for the check; the dialog is never run. This one stays set
    // below, so the refusal there comes from the second field.
    controller->dialogMProfileSave = std::make_shared<ThemedDialog>(QSize(200, 100));
    EXPECT_TRUE(controller->windowClosing());
    controller->dialogAppendKeyboard = std::make_shared<ThemedDialog>(QSize(200, 100));
    EXPECT_FALSE(controller->windowClosing());
}

TEST_F(Q2Window, ThePickerShowsTheConnectedDeviceInTheSecondSlot) {
    serve({kMouseLine, kApcKeyboardLine, kPlainKeyboardLine});
    // Chosen before start(), which then connects this device instead of the first in the list.
    q2::AppParam::selectDeviceLocation = kPlainKeyboard;
    start();
    ASSERT_EQ(controller->deviceList().size(), 3u);
    controller->pushKeylist();
    KeyboardListView& list = controller->keyboardList();
    ASSERT_EQ(list.detailArray.size(), 3u);
    EXPECT_TRUE(list.detailArray[2]->isSelected);
    // The list runs mouse, APC keyboard, other keyboard. With item 1 first in view, the connected
    // item 2 takes the second slot, and as it is the last item there is nothing further to the
    // right.
    EXPECT_EQ(list._viewportItemIndex, 1);
    EXPECT_TRUE(list.leftButton->isEnabled());
    EXPECT_FALSE(list.rightButton->isEnabled());
    EXPECT_NE(controller->maskView(), nullptr);
    render(controller->window(), "picker");

    // A press on the first picture connects the mouse, once.
    const std::size_t before = frameCount(kMouse);
    // Item 0 is scrolled out of view here. QTest hands the event straight to the widget, so the
    // list need not be scrolled first.
    QTest::mouseClick(list.detailArray[0]->view.data(), Qt::LeftButton);
    EXPECT_EQ(controller->conectDeviceLocation(), kMouse);
    EXPECT_GT(frameCount(kMouse), before);

    controller->pushKeylistReturn();
    EXPECT_EQ(controller->maskView(), nullptr);
}

// The About item of the window's menu: one window in the screen's centre, in
// front and taking the keys, that leaves the main window usable; after OK the
// next About is a new window, centred again wherever the first had been moved.
TEST_F(Q2Window, AboutOpensACentredWindowThatIsNotModal) {
    serve({kMouseLine});
    start();
    QWidget* menuButton = controller->views().menuButton;
    const auto chooseAbout = [&] {
        // The handler is set up before the click, because a menu that runs its own event loop
        // would hold click() until an item is chosen. done() then confirms that the handler ran.
        input::WhenShown menu([](QWidget& window) { return qobject_cast<QMenu*>(&window); },
                              [](QWidget& window) {
                                  EXPECT_TRUE(input::choose(static_cast<QMenu&>(window),
                                                            Theme::localized("AboutMenu")));
                              });
        EXPECT_TRUE(input::click(*menuButton));
        EXPECT_TRUE(menu.done());
    };
    const auto expectCentredInFront = [&](QWidget* about) {
        ASSERT_NE(about, nullptr);
        // Activation arrives through the event loop, so it is waited for; reading the active
        // window at once could still give the main window.
        ASSERT_TRUE(kalvero::test::pumpUntil([&] { return QApplication::activeWindow() == about; },
                                             kalvero::test::kInputWait,
                                             kalvero::test::Rounds::WithInput));
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // QRect::center() rounds to whole pixels, which can put each axis off by one: 1 + 1 gives
        // the allowed 2.
        EXPECT_LE((about->geometry().center() - centre).manhattanLength(), 2);
        EXPECT_EQ(about->windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // No obstacle reported means that the menu button can still be clicked while the About
        // window is up.
        EXPECT_EQ(input::unreachable(*menuButton, input::centreOf(*menuButton)), std::nullopt);
    };

    chooseAbout();
    ASSERT_TRUE(controller->dialogVersionInfo());
    QWidget* first = controller->dialogVersionInfo()->window();
    expectCentredInFront(first);
    // Moved far beyond the tolerance of 2, so a second window that took over this position would
    // fail the centre check.
    first->move(first->pos() - QPoint(200, 150));
    EXPECT_TRUE(input::click(*controller->dialogVersionInfo()->okButton));
    // OK ends the window but leaves the dialog object in place, so a null window() is the sign of
    // closing, and the pointer kept in first is not used after the click.
    EXPECT_EQ(controller->dialogVersionInfo()->window(), nullptr);

    chooseAbout();
    expectCentredInFront(controller->dialogVersionInfo()->window());
    EXPECT_TRUE(input::click(*controller->dialogVersionInfo()->okButton));
    EXPECT_EQ(controller->dialogVersionInfo()->window(), nullptr);
}

}  // namespace
}  // namespace kalvero::q2::test
