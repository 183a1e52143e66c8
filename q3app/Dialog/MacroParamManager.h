#pragma once

#include <memory>
#include <vector>

#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/MacroEventEnums.h"
#include "CommonSource/Utility/MacroParam.h"

namespace kalvero {

class KeyboardEntryQ3;

// The keyboard's macros (8 of 48 event words each on the newer keyboards)
// and their move between the keyboard model's memory map and memory. Macro i
// lives in ROM pages 8 + 4i (name, next macro in byte 17) to 11 + 4i (the
// words, big-endian).
class MacroParamManager {
  public:
    using EventType = MacroEventType;
    using EventDelayUnit = MacroEventDelayUnit;
    using EventDelayType = MacroEventDelayType;

    MacroParamManager(int macroCount, int maxEvent);
    virtual ~MacroParamManager() = default;

    virtual void loadMacroFromKeyboard(const KeyboardEntryQ3& keyboard);
    // Fills the macro pages of the edit copy and writes those that changed.
    // Every page is tried; the result is the first failure.
    virtual AppError applyMacroToKeyboard(KeyboardEntryQ3& keyboard);
    virtual int getMacroCountMax() const { return maxMacroCount_; }
    virtual int getEventCountMax() const { return maxEventCount_; }
    virtual void clearMacros();
    virtual MacroParam copyMacro(int index) const;
    // The stored macro itself: changes through it change the set. Outside the
    // set a new empty macro that is not stored.
    virtual std::shared_ptr<MacroParam> getMacro(int index) const;
    virtual void setMacro(int index, const MacroParam& macro);

  private:
    int maxMacroCount_;
    int maxEventCount_;
    std::vector<std::shared_ptr<MacroParam>> params_;
};

}  // namespace kalvero
