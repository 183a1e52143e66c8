/*
 * Lays a radial gradient over the selected buttons, clipped to the key's outline. The tint depends
 * on the key top colour: light blue on white, ivory and brown keys, white on the others. It fades
 * from nearly opaque at the centre to faint at the rim.
 */
#include "q3app/KeyboardView/DrawKeytopReampHighlight.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "q3app/KeyboardView/KeytopGeometry.h"

namespace kalvero::q3 {

DrawKeytopReampHighlight::DrawKeytopReampHighlight(std::shared_ptr<KeyboardEntryQ3> keyboard)
    : keyboard(std::move(keyboard)) {}

void DrawKeytopReampHighlight::draw(QPainter& painter, const QRectF& bounds) const {
    const auto c = keyboard->keyboardKeytopColor;
    const bool light = c == Q3_KeyboardColor::White || c == Q3_KeyboardColor::Ivory ||
                       c == Q3_KeyboardColor::Brown;
    const QColor tint = light ? QColor::fromRgbF(128.0F / 255, 192.0F / 255, 1.0F) : Qt::white;
    QColor start = tint;
    start.setAlpha(240);
    QColor end = tint;
    end.setAlpha(64);
    for (const auto& key : keyboard->keytopList) {
        // Keys that are not picked stay as they are.
        if (!key.select || key.type != KeytopEntryType::Button || key.keytop.empty()) {
            continue;
        }
        const keytop::KeytopShape shape = keytop::keytopShape(key);
        const QRectF& r = shape.bounds;
        // Centred a quarter of the half height above the middle, reaching the corners.
        const QPointF centre(r.center().x(), r.center().y() + 0.25 * r.height() / 2);
        // The radius is half the diagonal: a 30 by 40 key gets 25, with the centre 5 above the
        // middle. The lower corners lie farther out and take the end colour, since the gradient
        // pads beyond its radius.
        QRadialGradient gradient(centre, std::hypot(r.width(), r.height()) / 2);
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
        painter.save();
        keytop::paintUpwards(painter, bounds.height());
        painter.setClipPath(shape.path);
        painter.fillRect(r, gradient);
        painter.restore();
    }
}

}  // namespace kalvero::q3
