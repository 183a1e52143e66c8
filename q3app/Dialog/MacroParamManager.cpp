/*
 * Keeps a fixed number of macros in memory and copies them from and to a keyboard. Loading starts
 * from blank macros and replaces those the keyboard returns; applying fills the keyboard's memory
 * map and then writes it page by page.
 */
#include "q3app/Dialog/MacroParamManager.h"

#include <algorithm>

#include "CommonSource/Device/KeyboardEntryQ3.h"

namespace kalvero {

namespace {

constexpr int kKeyboardMacros = 8;
constexpr int kFirstMacroPage = 8;
constexpr int kPagesPerMacro = 4;
constexpr int kWordsPerMacro = 48;
constexpr int kNameLength = 16;
constexpr int kNextMacroByte = 17;

}  // namespace

MacroParamManager::MacroParamManager(int macroCount, int maxEvent)
    : maxMacroCount_(macroCount), maxEventCount_(maxEvent) {
    clearMacros();
}

// Creates new objects, so a pointer obtained earlier from getMacro no longer refers to an entry of
// the list. A negative event limit gives empty arrays.
void MacroParamManager::clearMacros() {
    params_.clear();
    for (int i = 0; i < maxMacroCount_; ++i) {
        auto macro = std::make_shared<MacroParam>();
        macro->maxEventCount = maxEventCount_;
        macro->macroArray.assign(static_cast<std::size_t>(std::max(maxEventCount_, 0)), 0);
        params_.push_back(std::move(macro));
    }
}

// Never returns null. A valid index shares the stored macro, so edits through the pointer change
// the list; any other index gives a detached blank one.
std::shared_ptr<MacroParam> MacroParamManager::getMacro(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < params_.size()) {
        return params_[index];
    }
    return std::make_shared<MacroParam>();
}

MacroParam MacroParamManager::copyMacro(int index) const {
    return getMacro(index)->clone();
}

void MacroParamManager::setMacro(int index, const MacroParam& macro) {
    if (index >= 0 && static_cast<std::size_t>(index) < params_.size()) {
        *params_[index] = macro;
    }
}

// A macro that can't be read stays blank, and the loop goes on with the next.
void MacroParamManager::loadMacroFromKeyboard(const KeyboardEntryQ3& keyboard) {
    clearMacros();
    for (int i = 0; i < maxMacroCount_; ++i) {
        MacroParam macro;
        if (keyboard.Q3_GetMacro(i, macro) == AppError::NoError) {
            macro.maxEventCount = maxEventCount_;
            setMacro(i, macro);
        }
    }
}

// Carries on after an error and returns the first one. Each macro owns four pages: macro 2 has its
// name on page 16, its words from page 17, and pages 16 to 19 are written.
AppError MacroParamManager::applyMacroToKeyboard(KeyboardEntryQ3& keyboard) {
    AppError first = AppError::NoError;
    const auto note = [&first](AppError error) {
        if (first == AppError::NoError) {
            first = error;
        }
    };
    const int count = std::min(maxMacroCount_, kKeyboardMacros);
    for (int i = 0; i < count; ++i) {
        const MacroParam& macro = *params_[i];
        const int namePage = kFirstMacroPage + kPagesPerMacro * i;
        // A name the keyboard cannot hold keeps the page's previous name.
        note(keyboard.SetMemoryMapAscii(Q3_MemorySurface::ROM, namePage, macro.name, kNameLength));
        // All 48 words are set: a shorter array is padded with 0, which overwrites old events, and
        // entries beyond 48 are left out.
        for (int k = 0; k < kWordsPerMacro; ++k) {
            const int word =
                static_cast<std::size_t>(k) < macro.macroArray.size() ? macro.macroArray[k] : 0;
            note(keyboard.SetMemoryMapWord(Q3_MemorySurface::ROM, namePage + 1, k, word));
        }
        // After the name, whose write clears the byte. A number outside a byte
        // is refused and the byte stays 0.
        note(keyboard.SetMemoryMapByte(Q3_MemorySurface::ROM, namePage, kNextMacroByte,
                                       static_cast<int>(macro.nextMacro)));
        for (int page = namePage; page < namePage + kPagesPerMacro; ++page) {
            note(keyboard._CMD_WriteWithUpdateROM(page));
        }
    }
    return first;
}

}  // namespace kalvero
