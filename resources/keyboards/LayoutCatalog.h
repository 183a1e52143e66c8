#pragma once

#include <string_view>
#include <vector>

#include "resources/keyboards/KeyboardFamily.h"
#include "resources/keyboards/KeyboardLayout.h"

namespace kalvero::layouts {

// The layouts and families built into the program from resources/keyboards,
// so that definitions, pictures and simulated keyboards share one geometry.
class LayoutCatalog {
  public:
    // The layouts every family may be built in, one per letter.
    static const std::vector<KeyboardLayout>& layouts();
    // The layouts of one family alone (the Y1 pad).
    static const std::vector<KeyboardLayout>& familyLayouts();
    static const std::vector<KeyboardFamily>& families();
    static const KeyboardLayout* forLetter(char letter);
    // The layout a family is built with for a letter: the family's own, else
    // the shared one; none when the family is not built in that letter.
    static const KeyboardLayout* layoutFor(const KeyboardFamily& family, char letter);
    static const KeyboardFamily* family(std::string_view code);
    // The family of a model number: "Q3S" for Q3 with "S" third, "Q30" for Q3
    // otherwise, "Q40", "W10", "Y10"; none for any other model number.
    static const KeyboardFamily* familyOfModel(std::string_view modelNumber);
};

}  // namespace kalvero::layouts
