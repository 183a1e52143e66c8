/*
 * Answers what the picture and its overlays ask about keys: which keyboard is there, which keymap
 * word a key shows and what outline it has. shownKeymapWord builds on keymapPage, and the
 * functions keep no state of their own.
 */
#include "q3app/KeyboardView/KeytopGeometry.h"

#include <QPainter>

#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtGeometry.h"

namespace kalvero::q3::keytop {

std::shared_ptr<KeyboardEntryQ3> connectedKeyboard() {
    // The cast gives null both for no device and for a device of another class.
    return std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
}

std::shared_ptr<KeyboardEntryQ3> definedKeyboard() {
    auto keyboard = connectedKeyboard();
    return keyboard && !keyboard->profilePath.empty() ? keyboard : nullptr;
}

bool pointInRect(const platform::Point& p, const platform::Rect& r) {
    return platform::contains(r, p);
}

bool rectsIntersect(const platform::Rect& a, const platform::Rect& b) {
    return platform::intersects(a, b);
}

int keymapPage(KeymapSurface surface, KeymapSide side) {
    static constexpr int kNormal[] = {64, 80, 146, 162};
    const int normal = kNormal[static_cast<int>(surface) & 3];
    // The function side lies 8 pages after the normal one: surface 1 gives 80, and 88 for
    // Function.
    return side == KeymapSide::Function ? normal + 8 : normal;
}

std::optional<std::uint16_t> shownKeymapWord(const KeyboardEntryQ3& keyboard,
                                             const KeytopEntryQ3& key, KeymapSurface surface,
                                             KeymapSide side) {
    const int index = key.tableIndex();
    if (index < 0) {
        return std::nullopt;
    }
    const auto word = [&](KeymapSide s) {
        return keyboard.RefMemoryMapWord(Q3_MemorySurface::ROM, keymapPage(surface, s), index);
    };
    const std::uint16_t normal = word(KeymapSide::Normal);
    // The normal word is read first because a key that is Fn there keeps showing Fn on both sides.
    if (side == KeymapSide::Function && normal != kFnKeyCode) {
        return word(KeymapSide::Function);
    }
    return normal;
}

KeytopShape keytopShape(const KeytopEntryQ3& key) {
    KeytopShape shape;
    // The parts of an Enter key overlap; they are one area, not a hole.
    shape.path.setFillRule(Qt::WindingFill);
    bool first = true;
    for (const auto& rect : key.keytop) {
        QRectF part = platform::toQRectF(rect);
        // The first part keeps its height; in y-up geometry the added height extends later parts
        // upwards.
        if (!first && key.name == "Enter") {
            part.setHeight(part.height() + 20);
        }
        first = false;
        shape.path.addRoundedRect(part, 4, 4);
        shape.bounds = shape.bounds.isNull() ? part : shape.bounds.united(part);
    }
    return shape;
}

void paintUpwards(QPainter& painter, double height) {
    // The shift must come before the flip: at height 100, y = 30 lands on 100 - 30 = 70, not on
    // -130.
    painter.translate(0, height);
    painter.scale(1, -1);
}

}  // namespace kalvero::q3::keytop
