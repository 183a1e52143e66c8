#pragma once

#include <vector>

#include "CommonSource/Device/KeyboardEntryQ3.h"

namespace kalvero {

// Rearranges a Windows-layout keyboard for a Mac in one step: a fixed preset
// per layout rewrites the modifier keys, the input-method keys, the keys a Mac
// lacks and the Fn positions in every keymap layer of the keyboard.
class MacKeymapExecutor {
  public:
    // One key of a preset: its key number (from 1), the code for the normal
    // layers and the code for the function layers (0 clears the key there).
    struct Row {
        int keyNumber;
        int keyCodeNormal;
        int keyCodeFn;
    };

    MacKeymapExecutor();

    // Writes the preset of the keyboard's layout into its working keymaps and
    // sends each changed page; a layout without a preset is left unchanged.
    void execute(KeyboardEntryQ3& keyboard) const;

    const std::vector<Row> macKeymapJpFull;
    const std::vector<Row> macKeymapJpTkl;
    const std::vector<Row> macKeymapUsFull;
    const std::vector<Row> macKeymapUsTkl;

  private:
    const std::vector<Row>* presetFor(Q3_KeyboardLayoutType layout) const;
};

}  // namespace kalvero
