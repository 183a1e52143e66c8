#include <QKeyEvent>

#include "platform/ui/MacKeyCode.h"
#include "platform/ui/UiTestSupport.h"

using kalvero::platform::MacKeyCode;

namespace {

TEST(MacKeyCode, TranslatesQtKeys) {
    const struct {
        int key;
        bool keypad;
        std::optional<int> code;
    } cases[] = {
        {Qt::Key_A, false, 0},       {Qt::Key_Z, false, 6},          {Qt::Key_1, false, 18},
        {Qt::Key_Return, false, 36}, {Qt::Key_Backspace, false, 51}, {Qt::Key_Delete, false, 117},
        {Qt::Key_Down, false, 125},  {Qt::Key_Up, false, 126},       {Qt::Key_Home, false, 115},
        {Qt::Key_End, false, 119},   {Qt::Key_PageUp, false, 116},   {Qt::Key_PageDown, false, 121},
        {Qt::Key_F1, false, 122},    {Qt::Key_F12, false, 111},      {Qt::Key_1, true, 83},
        {Qt::Key_Enter, true, 76},   {Qt::Key_A, true, 0},           {Qt::Key_Launch0, false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MacKeyCode::fromQtKey(c.key, c.keypad), c.code) << c.key;
    }
    const QKeyEvent keypadSeven(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(MacKeyCode::of(keypadSeven), 89);
}

TEST(MacKeyCode, ScanCodesNameThePhysicalKey) {
    // X key codes (Linux input code + 8): left and right modifiers differ, and
    // the key in Q's place is Q whatever the layout makes of it.
    const struct {
        unsigned scan;
        std::optional<int> code;
    } cases[] = {{37, 59},   {105, 62},  {50, 56},  {62, 60}, {64, 58}, {108, 61},
                 {133, 55},  {134, 54},  {66, 57},  {24, 12}, {38, 0},  {22, 51},
                 {119, 117}, {135, 110}, {472, 63}, {8, {}},  {0, {}},  {255, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(MacKeyCode::fromScanCode(c.scan), c.code) << c.scan;
    }
    // An event with a scan code goes by it, not by the layout's key.
    const QKeyEvent azertyA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 24, 0, 0);
    EXPECT_EQ(MacKeyCode::of(azertyA), 12);
}

}  // namespace
