#include <QTest>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ModalSession.h"
#include "CommonSource/Controls/CustomKeyTextField.h"
#include "q3app/Dialog/DialogShortcutEditor.h"
#include "q3app/Dialog/DialogTestSupport.h"

namespace kalvero::test {
namespace {

// X key codes (Linux input code + 8) of the keys the tests press.
constexpr unsigned kLeftCtrl = 37, kLeftShift = 50, kRightShift = 62, kLeftAlt = 64,
                   kRightCtrl = 105, kLeftMeta = 133, kCapsLock = 66, kA = 38, kB = 56, kEscape = 9,
                   kReturn = 36, kCompose = 135, kFn = 472;

QString names(std::initializer_list<int> codes) {
    QStringList list;
    for (const int code : codes) {
        list << QString::fromStdString(*AppUtil::getKeyName(code, false));
    }
    return list.join(" + ");
}

class DialogShortcutEditorTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        AppParam::setDevice(sim.keyboard);
    }
    void TearDown() override {
        AppParam::setDevice(nullptr);
        DialogTest::TearDown();
    }

    void setSlot(int slot, int modifiers, int usage) {
        sim.keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 45, 2 * slot, modifiers);
        sim.keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 45, 2 * slot + 1, usage);
    }

    // Opens the editor for `slot` as the remap panel does and runs `keys`
    // with it up; returns the run's code.
    int edit(DialogShortcutEditor& editor, int slot, const std::function<void()>& keys) {
        editor.Tag = slot;
        editor.presetFromKeyboard(*sim.keyboard);
        sim.clearLog();
        return runWhileUp(editor, keys);
    }

    SimKeyboard sim{"Q4HA1E1102"};
};

TEST_F(DialogShortcutEditorTest, OpensOnTheSlotsChordAndListsItInBrackets) {
    setSlot(3, 0x03, 0x04);
    DialogShortcutEditor editor;
    editor.Tag = 3;
    editor.presetFromKeyboard(*sim.keyboard);
    const QString chord = names({59, 56, 0});
    EXPECT_EQ(editor.textCustomKey->text(), chord);
    EXPECT_TRUE(editor.okButton->isEnabled());
    EXPECT_EQ(DialogShortcutEditor::stringShortcutKey(*sim.keyboard, 3),
              "(" + chord.toStdString() + ")");

    DialogShortcutEditor empty;
    empty.Tag = 4;
    empty.presetFromKeyboard(*sim.keyboard);
    EXPECT_EQ(empty.textCustomKey->text(), QString("Click here, then press the keys"));
    EXPECT_FALSE(empty.okButton->isEnabled());
    EXPECT_EQ(DialogShortcutEditor::stringShortcutKey(*sim.keyboard, 4), "");
}

TEST_F(DialogShortcutEditorTest, CapturesChordsFromThePhysicalKeys) {
    const struct {
        const char* name;
        std::vector<std::pair<QEvent::Type, unsigned>> keys;
        int modifiers;
        int usage;
    } cases[] = {
        {"left Command alone",
         {{QEvent::KeyPress, kLeftMeta}, {QEvent::KeyRelease, kLeftMeta}},
         0x08,
         0},
        {"a fourth modifier is not added",
         {{QEvent::KeyPress, kLeftCtrl},
          {QEvent::KeyPress, kLeftShift},
          {QEvent::KeyPress, kLeftAlt},
          {QEvent::KeyPress, kRightCtrl},
          {QEvent::KeyRelease, kRightCtrl},
          {QEvent::KeyRelease, kLeftAlt},
          {QEvent::KeyRelease, kLeftShift},
          {QEvent::KeyRelease, kLeftCtrl}},
         0x07,
         0},
        {"A released before B leaves the chord",
         {{QEvent::KeyPress, kLeftCtrl},
          {QEvent::KeyPress, kA},
          {QEvent::KeyRelease, kA},
          {QEvent::KeyPress, kB},
          {QEvent::KeyRelease, kB},
          {QEvent::KeyRelease, kLeftCtrl}},
         0x01,
         0x05},
        {"right Shift is its own modifier",
         {{QEvent::KeyPress, kRightShift},
          {QEvent::KeyPress, kA},
          {QEvent::KeyRelease, kA},
          {QEvent::KeyRelease, kRightShift}},
         0x20,
         0x04},
        {"Fn and the application key never join",
         {{QEvent::KeyPress, kFn},
          {QEvent::KeyPress, kCompose},
          {QEvent::KeyRelease, kCompose},
          {QEvent::KeyPress, kB},
          {QEvent::KeyRelease, kB}},
         0x00,
         0x05},
        {"Caps Lock ends the capture as the key",
         {{QEvent::KeyPress, kLeftCtrl},
          {QEvent::KeyPress, kCapsLock},
          {QEvent::KeyRelease, kCapsLock},
          {QEvent::KeyRelease, kLeftCtrl}},
         0x01,
         0x39},
        {"Escape is a key, not an answer",
         {{QEvent::KeyPress, kEscape}, {QEvent::KeyRelease, kEscape}},
         0x00,
         0x29},
        {"Return is a key, not an answer",
         {{QEvent::KeyPress, kReturn}, {QEvent::KeyRelease, kReturn}},
         0x00,
         0x28},
    };
    for (const auto& c : cases) {
        setSlot(2, 0, 0);
        sim.keyboard->_CMD_WriteWithUpdateROM(45);
        DialogShortcutEditor editor;
        bool stillUp = false;
        const int code = edit(editor, 2, [&] {
            QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
            for (const auto& [type, scan] : c.keys) {
                key(type, 0, scan);
            }
            stillUp = platform::ModalSession::isRunning(*editor.window());
            editor.pushOK();
        });
        EXPECT_TRUE(stillUp) << c.name;
        EXPECT_EQ(code, 1) << c.name;
        const auto page = sim.romPage(45);
        EXPECT_EQ(page[4], c.modifiers) << c.name;
        EXPECT_EQ(page[5], c.usage) << c.name;
    }
}

TEST_F(DialogShortcutEditorTest, OkWritesTheSlotAndMarksTheSettings) {
    DialogShortcutEditor editor;
    const int code = edit(editor, 2, [&] {
        QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
        EXPECT_FALSE(editor.okButton->isEnabled());
        key(QEvent::KeyPress, 0, kLeftCtrl);
        key(QEvent::KeyPress, 0, kB);
        EXPECT_FALSE(editor.okButton->isEnabled());  // still capturing
        key(QEvent::KeyRelease, 0, kB);
        key(QEvent::KeyRelease, 0, kLeftCtrl);
        EXPECT_EQ(editor.textCustomKey->text(), names({59, 11}));
        EXPECT_TRUE(editor.okButton->isEnabled());
        QTest::mouseClick(editor.okButton, Qt::LeftButton);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sim.writtenPages(), std::vector<int>{45});
    EXPECT_EQ(sim.romPage(45)[4], 0x01);
    EXPECT_EQ(sim.romPage(45)[5], 0x05);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
}

TEST_F(DialogShortcutEditorTest, AFailedWriteIsLoggedAndMarksNothing) {
    DialogShortcutEditor editor;
    testing::internal::CaptureStdout();
    const int code = edit(editor, 1, [&] {
        QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
        key(QEvent::KeyPress, 0, kA);
        key(QEvent::KeyRelease, 0, kA);
        sim.addFault(devsim::FaultKind::WriteError, 20);
        editor.pushOK();
    });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_NE(log.find("Error: send_KeyboardParam"), std::string::npos) << log;
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(DialogShortcutEditorTest, UnplugEndsWithZeroAndWritesNothing) {
    DialogShortcutEditor editor;
    const int code = edit(editor, 1, [&] {
        QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
        key(QEvent::KeyPress, 0, kA);
        platform::NotificationCenter::defaultCenter().post(
            std::string(AppParam::PLUGINOFF_CLOSE_DIALOG), {});
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sim.writtenPages().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(DialogShortcutEditorTest, KeysOfAnotherWindowOrBeforeTheClickAreNotTaken) {
    DialogShortcutEditor editor;
    QWidget other;
    const int code = edit(editor, 1, [&] {
        key(QEvent::KeyPress, 0, kA);  // before the click
        key(QEvent::KeyRelease, 0, kA);
        EXPECT_TRUE(editor.customKeyCodeList.empty());
        QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
        other.show();
        other.activateWindow();
        waitFor([&] { return QApplication::activeWindow() == &other; });
        key(QEvent::KeyPress, 0, kB);
        key(QEvent::KeyRelease, 0, kB);
        EXPECT_TRUE(editor.customKeyCodeList.empty());
        editor.pushCancel();
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace kalvero::test
