#pragma once

#include "CommonSource/Utility/KeyboardEnums.h"

namespace kalvero {

// What the layers below the device model read of the connected device: the
// key vocabulary (the vendor functions a keyboard offers, the labels it
// shows) and the controls' hover rules. The device model holds the connected
// entry (AppParam::device) and installs the reader the first time its slot is
// used; before that the connected device is the empty keyboard entry, which
// reads as the defaults below. Every call reads the entry afresh, so a
// change to it shows at the next call, from any thread.
class ConnectedDevice {
  public:
    struct Traits {
        Q3_KeyboardSeries series = Q3_KeyboardSeries::Q3;
        Q3_KeyboardRerirezType rerirez = Q3_KeyboardRerirezType::Wired;
        bool thirdGenApc = false;
        bool shortcutKeys = false;
        bool shortcut16 = false;
        // The entry is bound to a keyboard definition.
        bool definitionBound = false;
        // The keyboard takes the Mac JIS labels.
        bool jis = false;
        // A keyboard model is loaded: a newer keyboard with its keyboard type,
        // or another kind of entry bound to a definition.
        bool modelLoaded = false;
    };
    using Reader = Traits (*)();

    ConnectedDevice() = delete;

    static Traits traits();
    static void setReader(Reader reader);
};

}  // namespace kalvero
