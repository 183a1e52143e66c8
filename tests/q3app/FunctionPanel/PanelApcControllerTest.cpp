/*
 * Drives the APC panel against a simulated keyboard by calling the handlers its controls would
 * call, then compares what the panel wrote with what was expected. Results show up in three
 * places: the pages logged by the simulator, the static fields of AppParam, and the polling
 * counters of the rig's main window. The log is cleared just before a measured step so that setup
 * writes don't count. Later tests measure the stroke meter and captions on rendered images and
 * follow one edit from a mouse drag to the stored pages.
 */
#include <QTest>
#include <cmath>
#include <thread>

#include "ApcPanelRig.h"
#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/ZTApcUserButton.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Controls/ZTView.h"
#include "platform/ui/QtColor.h"
#include "q3app/FunctionPanel/DialogApcUserCustomEditor.h"
#include "q3app/KeyboardView/ApcUserCustom.h"
#include "q3app/KeyboardView/KeyboardCropView.h"

namespace kalvero::test {
using namespace kalvero::q3;
namespace {

// The sets lie four pages of 32 bytes apart, one byte per key. A key with table index 70 in set 2
// is therefore on page 60 + 70 / 32 = 62, at byte 70 % 32 = 6.
constexpr int kModePage = 48;
constexpr int kSet1 = 56;
constexpr int kSet2 = 60;

// Moves the control first and then calls its action by hand, so a handler that looks at the
// control finds the new segment already selected.
void chooseSegment(ZTSegmentedControl& control, int segment) {
    control.setSelectedSegment(segment);
    control.action(segment);
}

TEST(PanelApcEarlierTest, InitialisesFromTheStoredModeAndLevel) {
    ApcPanelRig rig(kEarlierModel);
    EXPECT_FALSE(rig.panel->apcModeSwitch->isHidden());
    EXPECT_TRUE(rig.panel->apcModeIndivSwitch->isHidden());
    rig.keyboard->apcFunction = FunctionItem::Separate2;
    rig.keyboard->apcLevel = ApcLevel::Level2;
    // The mode and level were put into the keyboard object beforehand because initControler is
    // what carries them to the controls. It has to do so without writing a page, which the last
    // check confirms.
    rig.panel->initControler();
    EXPECT_EQ(rig.panel->apcModeSwitch->selectedSegment(), 2);
    EXPECT_EQ(rig.panel->get_ApcLevelControl_Select(), ApcLevel::Level2);
    EXPECT_EQ(AppParam::appCropMode, CropMode::AreaButton);
    EXPECT_EQ(AppParam::keyDrawMode, KeyDrawFrom::ApcLevelSeparate2);
    EXPECT_EQ(rig.writtenPages(), std::vector<int>{});
}

TEST(PanelApcEarlierTest, CollectiveLevelWritesTheModePageOnlyWhenItChanges) {
    ApcPanelRig rig(kEarlierModel);
    chooseSegment(*rig.panel->apcModeSwitch, 0);
    rig.panel->pushApcLevelButton(1);
    rig.sim.clearLog();
    // The setup pushes may have stopped and restarted polling themselves, so the counters start
    // again at zero and the checks below see one push.
    rig.main.pollingStops = rig.main.pollingStarts = 0;
    AppParam::keyboardSettingsChanged = false;
    rig.panel->pushApcLevelButton(3);
    // Levels are stored counting from zero, so button 3 becomes 2.
    EXPECT_EQ(rig.sim.workingPage(kModePage)[0], 2);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(rig.main.pollingStops, 1);
    EXPECT_EQ(rig.main.pollingStarts, 1);
    EXPECT_EQ(AppParam::appCropMode, CropMode::MeterTarget);

    // The current level and the current segment write and mark nothing.
    rig.sim.clearLog();
    AppParam::keyboardSettingsChanged = false;
    rig.panel->pushApcLevelButton(3);
    chooseSegment(*rig.panel->apcModeSwitch, 0);
    EXPECT_TRUE(rig.writtenPages().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST(PanelApcEarlierTest, InASetOnlyChangedSelectedKeysAreWritten) {
    ApcPanelRig rig(kEarlierModel);
    chooseSegment(*rig.panel->apcModeSwitch, 1);
    auto keys = rig.buttons();
    // A known starting level on all keys makes level 4 a real change for whichever key is selected
    // later; keys that already have the chosen level are skipped.
    for (auto* key : keys) {
        key->apcLevel[0] = ApcLevel::Level1;
    }
    rig.panel->pushApcLevelButton(1);
    rig.sim.clearLog();
    rig.panel->pushApcLevelButton(4);  // choosing a level writes nothing
    EXPECT_TRUE(rig.writtenPages().empty());

    // The write needs both a selected key and a differing level. Key 0 goes from 0 to 3 (level 4),
    // while key 1 is unselected and stays at 0.
    keys[0]->select = true;
    rig.panel->applyKeySelect();
    EXPECT_EQ(rig.storedLevel(kSet1, *keys[0]), 3);
    EXPECT_EQ(rig.storedLevel(kSet1, *keys[1]), 0);
    EXPECT_FALSE(rig.writtenPages().empty());
    EXPECT_EQ(rig.main.pollingStops, rig.main.pollingStarts);

    rig.sim.clearLog();
    rig.panel->applyKeySelect();  // the key already has the level
    EXPECT_TRUE(rig.writtenPages().empty());

    // Entries other than keys never take a level.
    for (auto& entry : rig.keyboard->keytopList) {
        // Selecting the entry by hand shows that its type alone keeps it from being painted, not a
        // missing selection.
        if (entry.type != KeytopEntryType::Button) {
            entry.select = true;
            const auto before = entry.apcLevel;
            rig.panel->applyKeySelect();
            EXPECT_EQ(entry.apcLevel, before);
        }
    }
}

TEST(PanelApcThirdGenerationTest, UserLevelsAndTheAllKeysSwitch) {
    ApcPanelRig rig(kThirdGenModel);
    EXPECT_FALSE(rig.panel->apcModeIndivSwitch->isHidden());
    EXPECT_EQ(rig.panel->apcModeIndivSwitch->segmentCount(), 4);
    // User09 is not kept as the choice: after initControler the panel stands at User01, which is
    // index 0 in currentApcUser.
    rig.keyboard->apcLevel = ApcLevel::User09;
    rig.panel->initControler();
    EXPECT_EQ(rig.panel->get_ApcUserControl_Select(), ApcLevel::User01);
    EXPECT_EQ(AppParam::currentApcUser, 0);

    rig.panel->apcLevelAllSwitch->setChecked(true);
    rig.panel->pushApcLevelAllSwitch();
    rig.sim.clearLog();
    // With the all-keys switch on, choosing a level writes it at once and needs no selected key.
    // List index 4 is user level 5 and is stored as 4. Pushing the same button again finds nothing
    // to change.
    rig.panel->pushApcUserButton(rig.panel->apcUserControlList[4].button);
    EXPECT_EQ(AppParam::currentApcUser, 4);
    for (auto* key : rig.buttons()) {
        EXPECT_EQ(rig.storedLevel(kSet1, *key), 4) << key->code;
    }
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    rig.sim.clearLog();
    rig.panel->pushApcUserButton(rig.panel->apcUserControlList[4].button);
    EXPECT_TRUE(rig.writtenPages().empty());
}

TEST(PanelApcThirdGenerationTest, SetSwitchDrawSettingsAndLeavingTheGroup) {
    ApcPanelRig rig(kThirdGenModel);
    // This switch has no collective segment, so segment 2 means the third set here, whereas on the
    // earlier model's switch it means the second.
    chooseSegment(*rig.panel->apcModeIndivSwitch, 2);
    EXPECT_EQ(rig.keyboard->apcFunction, FunctionItem::Separate3);
    EXPECT_EQ(AppParam::keyDrawMode, KeyDrawFrom::ApcLevelSeparate3);
    EXPECT_EQ(AppParam::appCropMode, CropMode::AreaButton);
    EXPECT_EQ(rig.sim.workingPage(kModePage)[0], 2);

    rig.panel->pushApcUserButton(rig.panel->apcUserControlList[2].button);
    const auto paint = AppParam::paintColor;
    // A pending pick and a selected key are planted so that leaving the group has something to
    // clear. The paint colour and the current user level must survive, since they belong to the
    // user's choice and not to the display.
    rig.view->keyboardCropView->_indexSetToReturn = {3};
    rig.buttons()[0]->select = true;
    rig.panel->setActiveController(false);
    EXPECT_EQ(AppParam::appCropMode, CropMode::None);
    EXPECT_EQ(AppParam::keyDrawMode, KeyDrawFrom::None);
    EXPECT_TRUE(rig.view->keyboardCropView->_indexSetToReturn.empty());
    EXPECT_FALSE(rig.buttons()[0]->select);
    EXPECT_EQ(AppParam::paintColor, paint);
    EXPECT_EQ(AppParam::currentApcUser, 2);
}

TEST(PanelApcMeterTest, AFullStrokeLightsThreeSegmentsAReading) {
    ApcPanelRig rig(kEarlierModel);
    auto& panel = *rig.panel;
    // One reading raises the count by at most three even when the stroke is full, and the count
    // stops at 16. The sixth reading therefore adds one segment, not three.
    const int expected[] = {3, 6, 9, 12, 15, 16};
    for (const int count : expected) {
        panel.setLevel(100, true);
        EXPECT_EQ(panel.now_level, count);
    }
    // setLevel updates now_level at once but leaves the widgets to a queued call, so the label and
    // segments are current only after the event loop has run.
    QCoreApplication::processEvents();
    // Full: the label's centre on the bottom edge of the last segment.
    const QRect last = panel.meter.back()->geometry().translated(panel.keyStrokeMeterView->pos());
    EXPECT_EQ(panel.keyStrokeMeterOnOff->y() + panel.keyStrokeMeterOnOff->height() / 2,
              last.y() + last.height());
    const QImage image = renderToPng(*panel.keyStrokeMeterView, "meter-full");
    const QPoint top = panel.meter.front()->geometry().center();
    const QPoint bottom = panel.meter.back()->geometry().center();
    EXPECT_TRUE(
        pixelIs(image, top.x(), top.y(), platform::toQColor(AppParam::KeyStrokeMeterLevel0)));
    EXPECT_TRUE(
        pixelIs(image, bottom.x(), bottom.y(), platform::toQColor(AppParam::KeyStrokeMeterLevel4)));

    // An unchanged count (isOn alone changing) queues nothing.
    const QString text = panel.keyStrokeMeterOnOff->text();
    panel.setLevel(100, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.keyStrokeMeterOnOff->text(), text);
}

TEST(PanelApcMeterTest, SmallStrokesLightNothingAndReadingsComeFromAnotherThread) {
    ApcPanelRig rig(kEarlierModel);
    auto& panel = *rig.panel;
    // 6.2 is just under a sixteenth of 100 (6.25), so not even the first segment lights. NaN and
    // negative readings leave the count at zero as well.
    panel.setLevel(6.2, true);
    EXPECT_EQ(panel.now_level, 0);
    panel.setLevel(std::nan(""), true);
    panel.setLevel(-20, true);
    EXPECT_EQ(panel.now_level, 0);
    // The reading arrives off the GUI thread, as long as no widget is touched there. Joining first
    // makes now_level readable without a race, and the step limit turns 50 into 3.
    std::thread poller([&] { panel.setLevel(50, false); });
    poller.join();
    EXPECT_EQ(panel.now_level, 3);
    QCoreApplication::processEvents();
    const QImage image = renderToPng(*panel.keyStrokeMeterView, "meter-three");
    // A count of three lights indexes 0 to 2, so index 3 is the first dark segment.
    const QPoint lit = panel.meter[2]->geometry().center();
    const QPoint unlit = panel.meter[3]->geometry().center();
    EXPECT_TRUE(
        pixelIs(image, lit.x(), lit.y(), platform::toQColor(AppParam::KeyStrokeMeterLevel1)));
    EXPECT_TRUE(
        pixelIs(image, unlit.x(), unlit.y(), platform::toQColor(AppParam::KeyStrokeMeterOff), 4));
}

}  // namespace
}  // namespace kalvero::test

namespace kalvero::test {
using namespace kalvero::q3;
namespace {

// One theme and language pair; the name goes into the file names of the rendered images.
struct Look {
    AppTheme theme;
    AppLanguage language;
    const char* name;
};

// Every shown caption's text fits its field.
void expectTextsFit(QWidget& root) {
    for (auto* field : root.findChildren<ZTTextField*>()) {
        // isVisibleTo asks whether the field would show if the root did, so this works although
        // the root is never shown on screen.
        if (field->isVisibleTo(&root) && !field->text().isEmpty()) {
            EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(field->text()), field->width())
                << field->text().toStdString();
        }
    }
}

class PanelApcLookTest : public ::testing::TestWithParam<Look> {};

TEST_P(PanelApcLookTest, PanelAndEditorInEachThemeAndLanguage) {
    for (const char* model : {kEarlierModel, kThirdGenModel}) {
        ApcPanelRig rig(model);
        AppParam::appTheme = GetParam().theme;
        AppParam::appLanguage = GetParam().language;
        // On its pane, as the main window shows it.
        ZTView pane;
        pane.resize(PanelApcController::kWidth, PanelApcController::kHeight);
        // A new panel is built instead of using the rig's, because the theme and language were
        // changed after the rig was made. It is declared after its pane so that it is destroyed
        // first; otherwise the pane would try to delete a child that lives on the stack.
        PanelApcController panel(&pane, rig.view);
        panel.initControler();
        panel.setLevel(60, true);
        QCoreApplication::processEvents();
        const std::string name = std::string("apc-panel-") + model + "-" + GetParam().name;
        renderToPng(pane, name);
        expectTextsFit(panel);
        if (std::string(model) == kThirdGenModel) {
            DialogApcUserCustomEditor dialog;
            dialog.InitDialogItem(0);
            renderToPng(*dialog.window(), std::string("apc-editor-") + GetParam().name);
            expectTextsFit(*dialog.window());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, PanelApcLookTest,
                         ::testing::Values(Look{AppTheme::Light, AppLanguage::English, "light-en"},
                                           Look{AppTheme::Dark, AppLanguage::Japanese, "dark-ja"},
                                           Look{AppTheme::Dark, AppLanguage::English, "dark-en"},
                                           Look{AppTheme::Light, AppLanguage::Japanese,
                                                "light-ja"}));

}  // namespace
}  // namespace kalvero::test

namespace kalvero::test {
using namespace kalvero::q3;
namespace {

void mouse(QWidget& view, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    // Qt separates the button that caused an event from those held down. A move has no causing
    // button, and a release reports none still held. sendEvent delivers directly, so the view has
    // handled the event when this returns.
    QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

// Set 2, user level 5 on three keys picked on the picture, level 5 at 2.5 mm,
// Send: the keyboard keeps all of it.
TEST(PanelApcEndToEndTest, ThreeKeysAtUserLevel5OfSet2AreStoredBySend) {
    ApcPanelRig rig(kThirdGenModel);
    auto& panel = *rig.panel;
    chooseSegment(*panel.apcModeIndivSwitch, 1);
    panel.pushApcUserButton(panel.apcUserControlList[4].button);
    const auto keys = rig.buttons();
    const std::vector<KeytopEntryQ3*> picked{keys[1], keys[2], keys[3]};
    // The level is chosen before the drag, because the keys take the level that is current when
    // they are picked.
    mouse(*rig.view, QEvent::MouseButtonPress, rig.centreOf(*picked[0]), Qt::LeftButton);
    mouse(*rig.view, QEvent::MouseMove, rig.centreOf(*picked[1]), Qt::LeftButton);
    mouse(*rig.view, QEvent::MouseMove, rig.centreOf(*picked[2]), Qt::LeftButton);
    mouse(*rig.view, QEvent::MouseButtonRelease, rig.centreOf(*picked[2]), Qt::NoButton);

    DialogApcUserCustomEditor editor;
    editor.panelController = &panel;
    editor.InitDialogItem(4);
    // The slider counts hundredths of a millimetre, so 250 is 2.5 mm.
    editor.sliderActuationPoint->setValue(250);
    editor.pushSave();
    ASSERT_EQ(rig.keyboard->CMD_RegistSetting(), AppError::NoError);

    for (const auto* key : picked) {
        const int n = key->tableIndex();
        EXPECT_EQ(rig.storedPage(kSet2 + n / 32)[static_cast<std::size_t>(n % 32)], 4) << key->code;
    }
    // A key outside the drag serves as the counter-check that the level did not spread over the
    // set.
    const int other = keys[5]->tableIndex();
    EXPECT_NE(rig.storedPage(kSet2 + other / 32)[static_cast<std::size_t>(other % 32)], 4);
    const auto page5 = rig.storedPage(5);
    // Each user level takes two bytes, high byte first. Index 4 starts at byte 8, and 250 is
    // 0x00FA.
    EXPECT_EQ(page5[8], 0x00);
    EXPECT_EQ(page5[9], 250);
    // The paint colour follows the saved point.
    EXPECT_EQ(AppParam::paintColor, ApcUserCustom::apcStrokeToRGB(250, 0.5));
}

// Only keyboards without the firmware's user-custom bit show each level's
// point under its button.
TEST(PanelApcThirdGenerationTest, CaptionsOnlyWithoutTheUserCustomBit) {
    for (const char* model : {"Y1HD1E1102", kThirdGenModel}) {
        ApcPanelRig rig(model);
        // The expectation comes from the connected keyboard's own support flag, so it holds for
        // either model without naming which one has the bit.
        const bool decorated = !rig.keyboard->keyboardSupport_ApcUserCustom;
        const auto& label = *rig.panel->apcUserControlList[0].label;
        EXPECT_EQ(label.text().endsWith("mm"), decorated) << model;
    }
}

}  // namespace
}  // namespace kalvero::test
