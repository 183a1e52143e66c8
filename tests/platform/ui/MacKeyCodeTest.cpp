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

}  // namespace
