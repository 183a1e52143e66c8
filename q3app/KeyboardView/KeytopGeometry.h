#pragma once

#include <QPainterPath>
#include <QRectF>
#include <cstdint>
#include <memory>
#include <optional>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/KeyboardEnums.h"
#include "platform/core/Geometry.h"

class QPainter;

// What the keyboard picture and its overlays share: the connected keyboard,
// point and rectangle tests as the key geometry needs them, the keymap pages
// and the outline of a key. Geometry stays y-up, as the definitions give it.
namespace kalvero::q3::keytop {

// The connected keyboard, none while the device entry is no newer keyboard.
std::shared_ptr<KeyboardEntryQ3> connectedKeyboard();
// The connected keyboard when a definition matched it.
std::shared_ptr<KeyboardEntryQ3> definedKeyboard();

// Inside the rectangle, its left and bottom edges included, its right and
// top edges not.
bool pointInRect(const platform::Point& point, const platform::Rect& rect);
bool rectsIntersect(const platform::Rect& a, const platform::Rect& b);

// The Fn key's assignment code.
inline constexpr std::uint16_t kFnKeyCode = 0x1000;

// The first ROM page of the keymap of a surface and side (8 pages, one
// big-endian word per key).
int keymapPage(KeymapSurface surface, KeymapSide side);

// The word a key shows on a side: the normal side's word, or on the function
// side the function side's word unless the key is Fn on the normal side.
// None for a key outside the per-key tables.
std::optional<std::uint16_t> shownKeymapWord(const KeyboardEntryQ3& keyboard,
                                             const KeytopEntryQ3& key, KeymapSurface surface,
                                             KeymapSide side);

// The key's top as one shape: its keytop rectangles rounded by 4 points; the
// later parts of an Enter key reach 20 points higher so that an L-shaped
// Enter is joined. The path and the rectangle around it, y-up.
struct KeytopShape {
    QPainterPath path;
    QRectF bounds;
};
KeytopShape keytopShape(const KeytopEntryQ3& key);

// Sets the painter to paint y-up geometry in a view `height` points high.
void paintUpwards(QPainter& painter, double height);

}  // namespace kalvero::q3::keytop
