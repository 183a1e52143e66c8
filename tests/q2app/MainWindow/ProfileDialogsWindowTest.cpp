#include <QApplication>
#include <QTimer>

#include "CommonSource/Controls/CustomKeyTextField.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Dialog/DialogCustomKeySetting.h"
#include "q2app/Dialog/DialogProfileLoad.h"
#include "q2app/Dialog/DialogProfileSave.h"
#include "q2app/MainWindow/MainDialogFactory.h"
#include "tests/q2app/MainWindow/Q2WindowRig.h"

namespace kalvero::q2::test {
namespace {

using Q2Window = Q2WindowRig;

// The send and load buttons open the profile dialogs over the masked window;
// an unplug while one is up ends it through the window's dialog field.
TEST_F(Q2Window, ProfileButtonsOpenTheDialogsWhichTheUnplugEnds) {
    serve({kApcKeyboardLine});
    start();
    const auto& v = controller->views();
    ASSERT_TRUE(v.loadProfileButton->isEnabled());

    bool sawSave = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(pumpUntil([&] {
            return controller->dialogProfileSave != nullptr &&
                   QApplication::activeWindow() == controller->dialogProfileSave->window();
        }));
        sawSave = dynamic_cast<DialogProfileSave*>(controller->dialogProfileSave.get()) != nullptr;
        controller->dialogProfileSave->endModal(0);
    });
    v.saveProfileButton->click();
    EXPECT_TRUE(sawSave);
    EXPECT_EQ(controller->dialogProfileSave->window(), nullptr);

    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(pumpUntil([&] {
            return controller->dialogProfileLoad != nullptr &&
                   QApplication::activeWindow() == controller->dialogProfileLoad->window();
        }));
        EXPECT_NE(dynamic_cast<DialogProfileLoad*>(controller->dialogProfileLoad.get()), nullptr);
        unplug(kApcKeyboard);
    });
    v.loadProfileButton->click();
    EXPECT_EQ(controller->dialogProfileLoad->window(), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() == -1; }));
}

// A mouse button's custom key is captured with the capture dialog, which the
// window keeps in its field while it runs.
TEST_F(Q2Window, CustomKeyCaptureRunsTheCaptureDialog) {
    serve({kMouseLine});
    start();
    std::shared_ptr<ThemedDialog> field;
    QTimer::singleShot(0, [&field] {
        ASSERT_TRUE(pumpUntil([&field] {
            return field != nullptr && QApplication::activeWindow() == field->window();
        }));
        auto* dialog = dynamic_cast<DialogCustomKeySetting*>(field.get());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textCustomKey->text(), "L Ctrl + A");
        dialog->okButton->click();
    });
    EXPECT_EQ(MainDialogFactory::captureCustomKey(field, {0, 59}),
              (std::optional<std::vector<std::int64_t>>{{59, 0}}));
    EXPECT_EQ(field->window(), nullptr);
}

}  // namespace
}  // namespace kalvero::q2::test
