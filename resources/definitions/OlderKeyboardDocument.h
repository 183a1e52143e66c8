#pragma once

#include <string>
#include <vector>

#include "resources/keyboards/KeyboardLayout.h"

namespace kalvero::resgen {

// One keyboard of the older series as the older program's definition (.key)
// describes it: a layout of the suite, placed in the keyboard area of the
// older program's main view, with one key more that has no device code (255).
class OlderKeyboardDocument {
  public:
    // The main view's size: the definitions' key rectangles (origin at the
    // top left) turn into the view's bottom-up ones with its height.
    static constexpr double kMainViewWidth = 1000;
    static constexpr double kMainViewHeight = 560;
    // Where the keys lie in the main view, origin at its bottom left.
    static constexpr double kAreaX = 2, kAreaY = 205, kAreaWidth = 996, kAreaHeight = 330;

    // The picture members every definition names.
    static constexpr const char* kThumbnailMember = "keyboard.png";
    static constexpr const char* kKeytopMember = "keytop.png";
    static constexpr const char* kBodyMember = "body.png";

    struct Model {
        std::string modelNumber;  // 8 characters
        std::string name;
        std::string keyboardType;  // an AppKeyboardType name
        unsigned productID = 0;
        bool apcAndIndicators = false;
        char layoutLetter = 0;  // the layout of resources/keyboards it is built in
    };

    // The older keyboards the build makes definitions and pictures of.
    static const std::vector<Model>& models();

    static std::string fileName(const Model& model) { return model.modelNumber + ".key"; }
    static std::string build(const Model& model, const layouts::KeyboardLayout& layout);

    // The layout's body in the main view, origin at the view's top left:
    // centred in the keyboard area. Its origin is the definition's "Offset".
    static layouts::PointRect placement(const layouts::KeyboardLayout& layout);
    // The keyboard's own function key, in the layout's picture coordinates:
    // in the top margin at the body's right end.
    static layouts::PointRect fnKey(const layouts::KeyboardLayout& layout);
};

}  // namespace kalvero::resgen
