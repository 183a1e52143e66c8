#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Utility/KeyMapItem.h"
#include "CommonSource/Utility/MacroEventEnums.h"
#include "platform/ui/KeyCapture.h"

class QLabel;
class QMenu;

namespace kalvero {

class BackgroundView;
class DialogFrame;
class ZTButton;
class ZTEditMode;
class ZTIconButton;
class ZTPopupButton;

// The small dialog the macro editor asks one event with: a key (chosen from
// the Basic, Modifier and Multimedia lists or by pressing it) or a delay
// (a value and its unit). It changes no macro; after a run that ended with 1
// the opener reads the key or the delay.
class DialogMacroEditorEvent : public ThemedDialog, public platform::KeyCaptureReceiver {
  public:
    enum class EventMode { add = 0, edit = 1 };

    DialogMacroEditorEvent(MacroEventType type, std::optional<std::uint16_t> delaytime,
                           std::optional<MacroEventDelayUnit> delayunit, EventMode mode);
    ~DialogMacroEditorEvent() override;

    std::uint16_t getSelectKeyUsage() const { return currentKeyUsage_; }
    std::uint16_t getDelayTime() const { return delaytime_; }
    MacroEventDelayUnit getDelayUnit() const { return delayunit_; }

    void actionTextChange();
    void changeTimeUnitPopup();
    void pushOK();
    void pushCancel();
    void clickKeyMenuItem(std::uint16_t usage);
    void keyDown(int keyCode) override;
    void keyUp(int) override {}
    void flagsChanged(int keyCode, std::uint32_t modifierFlags) override;

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;
    QLabel* titleLabel = nullptr;
    ZTEditMode* timeEditText = nullptr;
    ZTPopupButton* timeUnitPopup = nullptr;
    ZTPopupButton* keycodePopup = nullptr;

  protected:
    void windowWillClose() override;

  private:
    void initController();
    void buildDelayForm();
    void buildKeyForm();
    void createSubMenu(QMenu& menu, const std::vector<KeyMapItem>& items);
    void updateKeycodePopupTitle();
    void updateOKButton();
    // The field's text as a decimal number, if it is one.
    std::optional<unsigned long> timeValue() const;
    void setTimeText(unsigned long value);

    std::unique_ptr<DialogFrame> frame_;
    MacroEventType eventtype_;
    std::uint16_t delaytime_ = 0;
    MacroEventDelayUnit delayunit_ = MacroEventDelayUnit::ms;
    EventMode eventmode_;
    std::uint16_t currentKeyUsage_ = 0;
    bool isWindowClose_ = false;
    std::unique_ptr<platform::KeyCapture> keyMonitor_;
};

}  // namespace kalvero
