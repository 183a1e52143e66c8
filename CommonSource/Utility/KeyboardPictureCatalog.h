#pragma once

#include <string>
#include <vector>

namespace kalvero {

// One picture name of the keyboard picture lookup with the resource picture it
// names. The fields after `path` describe what that picture shows; names that
// share a picture share all of them, so the path follows from them alone.
struct KeyboardPicture {
    enum class Part { Body, Panel, Keytops };

    std::string name;    // "KEYBOARD_WIN_FULL_BLACK_BODY"
    std::string path;    // relative to the resource folder
    std::string series;  // "WIN", "MAC", "SP2", "Q3S", "W1", "Y1", "Q4_WIN"
    std::string layout;  // "FULL" or "10KL"
    std::string colour;  // colour token of the picture drawn
    Part part = Part::Body;
    std::string language;  // "EN" or "JP"; keytops only
    bool legends = false;  // keytops with legends
};

// Every keyboard picture name the programs look up, in a fixed order: by
// series, layout and colour as the keyboard models come, then body, panel and
// keytops. The build renders each distinct path once.
class KeyboardPictureCatalog {
  public:
    static const std::vector<KeyboardPicture>& pictures();
};

}  // namespace kalvero
