/*
 * Paints a soft glow on each key in a colour chosen from its state. paintEvent walks the connected
 * keyboard's keys, asks keyColour for a colour and hands those that are not fully transparent to
 * paintKey. The draw mode, the paint colour and the select flags are read afresh at each paint,
 * and this view does not watch them, so a change shows after the next update().
 */
#include "q2app/KeyboardView/KeyboardIlluminationView.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "platform/ui/QtColor.h"
#include "platform/ui/QtGeometry.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/KeyboardView/ConnectedKeyboard.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

using platform::Color;

namespace {

Color apcLevelColour(ApcLevel level) {
    switch (level) {
        case ApcLevel::Low:
            return AppParam::ColorButtonApcLow;
        case ApcLevel::Middle:
            return AppParam::ColorButtonApcMiddle;
        case ApcLevel::High:
            return AppParam::ColorButtonApcHigh;
        case ApcLevel::None:
            break;
    }
    return AppParam::kClear;
}

// What the key shows for the mode the shown tab draws in.
Color keyColour(const KeytopEntry& key) {
    const bool button = key.type == KeytopEntryType::Button;
    const KeyDrawFrom mode = AppParam::keyDrawMode;
    // Comes before the general pick test, since here a pick shows the toggled lock and not the
    // paint colour: locked and picked gives the clear colour, unlocked and picked the lock colour.
    if (mode == KeyDrawFrom::KeyLock) {
        // A picked key previews its lock toggled.
        const bool shown = (key.lock == KeytopLock::Lock) != key.select;
        return button && shown ? AppParam::ColorButtonKeyLock : AppParam::ColorButtonClear;
    }
    if (button && key.select) {
        return AppParam::paintColor;
    }
    switch (mode) {
        case KeyDrawFrom::ApcLevelSeparate:
            return button ? apcLevelColour(key.apcLevel) : AppParam::ColorButtonClear;
        case KeyDrawFrom::ApcLevelCollective:
            return button ? AppParam::paintColor : AppParam::ColorButtonClear;
        default:
            // In the remaining modes just the picked buttons are coloured, by the test above.
            return AppParam::kClear;
    }
}

// The key colour fading out from a point a quarter above the centre of the
// key's area, clipped to the key's top.
void paintKey(QPainter& painter, const KeytopEntry& key, const QColor& colour) {
    if (key.keytop.empty()) {
        return;
    }
    QPainterPath top;
    // The key's rectangles and their union are one area, not alternating ones.
    top.setFillRule(Qt::WindingFill);
    QRectF united = platform::toQRectF(key.keytop.front());
    for (const auto& rect : key.keytop) {
        top.addRect(platform::toQRectF(rect));
        united = united.united(platform::toQRectF(rect));
    }
    // Adding the union makes the clip the key's whole bounding rectangle, gaps between its parts
    // included.
    top.addRect(united);
    const QRectF area = united.adjusted(-5, -5, 5, 5);
    // y grows upwards here, so adding moves the centre up, by an eighth of the area's height. A
    // key 70 by 30 gives an area of 80 by 40, a centre 5 above the middle and a radius of
    // hypot(40, 30) = 50.
    const QPointF centre(area.center().x(), area.center().y() + area.height() * 0.25 / 2);
    const double radius = std::hypot(area.width() / 2, area.height() * 0.75);
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, Qt::transparent);
    painter.save();
    // Keeps the 5-point margin of the area from being coloured outside the key.
    painter.setClipPath(top);
    painter.fillRect(area, gradient);
    painter.restore();
}

}  // namespace

KeyboardIlluminationView::KeyboardIlluminationView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void KeyboardIlluminationView::paintEvent(QPaintEvent*) {
    const auto keyboard = connectedKeyboard();
    if (!keyboard) {
        return;
    }
    QPainter painter(this);
    paintUpwards(painter, height());
    for (const auto& key : keyboard->keytopList) {
        const QColor colour = platform::toQColor(keyColour(key));
        if (colour.alpha() > 0) {
            paintKey(painter, key, colour);
        }
    }
}

}  // namespace kalvero::q2
