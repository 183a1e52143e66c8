#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kalvero {
class ThemedDialog;
}

namespace kalvero::q2 {

// The dialogs the main window opens itself.
enum class MainDialog {
    ProfileSave,
    ProfileLoad,
    MProfileSave,
    MProfileLoad,
    FirmwareCheck,
};

// Where the main window gets its dialogs: the one place that names the class
// of each. A dialog that is not part of the program yet gives none, and its
// opener shows nothing.
class MainDialogFactory {
  public:
    MainDialogFactory() = delete;
    static std::shared_ptr<ThemedDialog> make(MainDialog dialog);
    // Ends a dialog the way an unplugged device ends it: its window hides at
    // once and its modal run ends with 0 half a second later.
    static void closeAllWindow(ThemedDialog& dialog);
    // Captures a mouse button's key chord starting from `keys`, keeping the
    // dialog in `field` while it runs; the chord on OK, none otherwise.
    static std::optional<std::vector<std::int64_t>> captureCustomKey(
        std::shared_ptr<ThemedDialog>& field, std::vector<std::int64_t> keys);
};

}  // namespace kalvero::q2
