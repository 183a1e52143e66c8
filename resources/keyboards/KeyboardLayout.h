#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero::layouts {

// A rectangle in key units (1 unit = one key width), x to the right and y
// downwards from the top left of the key field.
struct UnitRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A rectangle in points of the keyboard picture, origin at its top left.
struct PointRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct LayoutKey {
    int number = 0;      // the key number the keyboard uses (1..127)
    unsigned usage = 0;  // the key code it sends by default
    std::vector<UnitRect> rects;
    std::string name;
};

struct LayoutLed {
    UnitRect rect;
    std::string name;
};

// One key layout geometry, read from its readable source (*.layout).
class KeyboardLayout {
  public:
    // Picture geometry shared by definitions, pictures and the simulator.
    static constexpr double kUnit = 32.0;        // points per key unit
    static constexpr double kKeyGap = 1.0;       // points between a key frame and its unit cell
    static constexpr double kKeytopInset = 4.0;  // points between a key frame and its top face
    static constexpr double kMarginX = 92.0;     // body edge to panel, left and right
    static constexpr double kMarginY = 40.0;     // body edge to panel, top and bottom
    static constexpr double kLedStrip = 43.0;    // panel top to key field, where the LEDs sit
    static constexpr double kPanelPad = 0.5;     // panel edge to key field, left and right

    // Parses a layout source; on failure returns none and says why in `error`.
    static std::optional<KeyboardLayout> parse(std::string_view text, std::string& error);

    char letter() const { return letter_; }
    const std::string& layoutType() const { return layoutType_; }
    // The family this layout belongs to alone ("Y10"), or empty for a layout
    // every family is built in.
    const std::string& family() const { return family_; }
    double widthUnits() const { return width_; }
    double heightUnits() const { return height_; }
    const std::vector<LayoutKey>& keys() const { return keys_; }
    const std::vector<LayoutLed>& leds() const { return leds_; }
    const LayoutKey* keyByNumber(int number) const;

    // Geometry in points of the keyboard body picture.
    PointRect keyFrame(const UnitRect& r) const;
    PointRect keytop(const UnitRect& r) const;
    PointRect ledFrame(const UnitRect& r) const;
    PointRect panel() const;
    PointRect body() const;

  private:
    char letter_ = 0;
    std::string layoutType_;
    std::string family_;
    double width_ = 0;
    double height_ = 0;
    std::vector<LayoutKey> keys_;
    std::vector<LayoutLed> leds_;
};

}  // namespace kalvero::layouts
