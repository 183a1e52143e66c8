#pragma once

#include <string>

#include "CommonSource/Utility/KeyboardPictureCatalog.h"
#include "resources/keyboards/KeyboardLayout.h"

namespace kalvero::pictures {

// Renders every keyboard picture the lookup names into a resource folder.
class PictureSet {
  public:
    // The layout a picture is drawn from: the Windows layouts (A to D) for
    // every Windows series, the Mac layouts (E to H) for the Mac series, and
    // the second-space-bar layout (I) for the full-size SP2 keyboard; the
    // Y1 pad (its own layout D) for the Y1.
    static char layoutLetter(const KeyboardPicture& picture);
    static const layouts::KeyboardLayout* layoutOf(const KeyboardPicture& picture);

    // The keytop legend of a HID usage: the key-code vocabulary's label for
    // the picture's system and language; empty for keytops without legends.
    static std::string legend(const KeyboardPicture& picture, unsigned usage);

    // Draws each distinct picture once and writes it to every path that shows
    // it, under `resourceFolder`. False with a reason when a file cannot be
    // written.
    static bool render(const std::string& resourceFolder, std::string& error);
};

}  // namespace kalvero::pictures
