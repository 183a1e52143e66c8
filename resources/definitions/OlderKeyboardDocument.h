#pragma once

#include <string>

#include "resources/keyboards/KeyboardLayout.h"

namespace kalvero::resgen {

// One keyboard of the older series as the older program's definition (.key)
// describes it: a layout of the suite, placed in the keyboard area of the
// older program's main view, with one key more that has no device code (255).
class OlderKeyboardDocument {
  public:
    // The main view's height: the definitions' key rectangles (origin at the
    // top left) turn into the view's bottom-up ones with it.
    static constexpr double kMainViewHeight = 560;
    // Where the keys lie in the main view, origin at its bottom left.
    static constexpr double kAreaX = 2, kAreaY = 205, kAreaWidth = 996, kAreaHeight = 330;

    struct Model {
        std::string modelNumber;  // 8 characters
        std::string name;
        std::string keyboardType;  // an AppKeyboardType name
        unsigned productID = 0;
        bool apcAndIndicators = false;
    };

    static std::string fileName(const Model& model) { return model.modelNumber + ".key"; }
    static std::string build(const Model& model, const layouts::KeyboardLayout& layout);
};

}  // namespace kalvero::resgen
