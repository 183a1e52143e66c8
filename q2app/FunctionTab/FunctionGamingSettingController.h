#pragma once

#include <QPointer>

#include "q2app/FunctionTab/FunctionTabController.h"
#include "q2app/KeyboardView/KeyboardViewDelegate.h"

namespace kalvero::q2 {

class KeyboardEntry;
class ZTButton;

// The key-lock tab of the older keyboards: keys picked on the picture are
// locked or unlocked.
class FunctionGamingSettingController : public FunctionTabController, public KeyboardViewDelegate {
  public:
    explicit FunctionGamingSettingController(QWidget* pictureParent);

    void initSetting() override;

    void applyKeySelect(KeyboardView* id) override;

    // The key-lock switch: checked while the keyboard's key lock is on.
    QPointer<ZTButton> keylockButton;
    // The switch was pressed (its new state is already shown).
    void pushKeyLock();

  private:
    void initDialogItem();
    void setKeylockState(bool on);
    void updateKeyboardCropMode();
    void sendKeylockCommand(KeyboardEntry& keyboard);
};

}  // namespace kalvero::q2
