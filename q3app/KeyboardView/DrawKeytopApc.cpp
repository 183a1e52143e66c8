/*
 * Fills the key tops with a colour chosen by the drawing mode in AppParam. The draw call walks the
 * keyboard's key list, asks keyPaint for a fill and a number, fills the key's shape inside its own
 * outline, and adds the number when it is above zero. The fill comes from a palette of four fixed
 * levels or, on keyboards with keyboardSupport_3rdGenAPC, from the actuation point read for the
 * key's user level. Selection is applied last and replaces the level colour on buttons.
 */
#include "q3app/KeyboardView/DrawKeytopApc.h"

#include <QFontMetricsF>
#include <QPainter>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/QtGeometry.h"
#include "platform/ui/UiFont.h"
#include "q3app/KeyboardView/ApcUserCustom.h"
#include "q3app/KeyboardView/KeytopGeometry.h"

namespace kalvero::q3 {
namespace {

// The individual APC set a drawing mode shows, or -1.
int separateSet(KeyDrawFrom mode) {
    const auto first = static_cast<int>(KeyDrawFrom::ApcLevelSeparate1);
    const auto m = static_cast<int>(mode);
    // Relies on the four individual sets having consecutive enum values from ApcLevelSeparate1 on.
    return m >= first && m < first + 4 ? m - first : -1;
}

// The 0-based user level of a level, or -1.
int userLevel(ApcLevel level) {
    const auto first = static_cast<int>(ApcLevel::User01);
    const auto l = static_cast<int>(level);
    // User01 gives 0 and the sixteenth user level gives 15; the enum values must stay consecutive.
    return l >= first && l < first + 16 ? l - first : -1;
}

std::optional<platform::Color> fixedLevelColour(ApcLevel level) {
    switch (level) {
        case ApcLevel::Level1:
            return AppParam::ColorButtonApcLevel1;
        case ApcLevel::Level2:
            return AppParam::ColorButtonApcLevel2;
        case ApcLevel::Level3:
            return AppParam::ColorButtonApcLevel3;
        case ApcLevel::Level4:
            return AppParam::ColorButtonApcLevel4;
        default:
            return std::nullopt;
    }
}

// Without a colour the fill is transparent, so painting it leaves the picture beneath visible.
QColor qcolourOr(const std::optional<platform::Color>& colour) {
    return colour ? platform::toQColor(*colour) : QColor(Qt::transparent);
}

}  // namespace

DrawKeytopApc::DrawKeytopApc(std::shared_ptr<KeyboardEntryQ3> keyboard)
    : keyboard(std::move(keyboard)) {}

std::pair<QColor, int> DrawKeytopApc::keyPaint(const KeytopEntryQ3& key) const {
    const KeyDrawFrom mode = AppParam::keyDrawMode;
    const bool button = key.type == KeytopEntryType::Button;
    QColor colour = Qt::transparent;
    int number = 0;
    const int set = separateSet(mode);
    if (mode == KeyDrawFrom::ApcLevelCollective) {
        // A negative table index means the key has no level entry, so it is left transparent in
        // the individual sets.
        colour = button ? qcolourOr(fixedLevelColour(keyboard->apcLevel))
                        : platform::toQColor(AppParam::ColorButtonClear);
    } else if (set >= 0 && key.tableIndex() >= 0) {
        const ApcLevel level = key.apcLevel[static_cast<std::size_t>(set)];
        if (keyboard->keyboardSupport_3rdGenAPC) {
            const int user = userLevel(level);
            // A level outside the user range keeps the transparent fill and number 0, so no text
            // is drawn for it.
            if (user >= 0) {
                Q3_ApcUserCustomParam param;
                keyboard->Q3_GetApcUserCustomSetting(user, param);
                colour = platform::toQColor(
                    ApcUserCustom::apcStrokeToRGB(static_cast<int>(param.actuationPoint), 0.5));
                // Levels are 0-based inside and shown from 1. A key at user index 2 shows 3, but
                // while it is selected and currentApcUser is 6 it shows 7.
                number = key.select ? static_cast<int>(AppParam::currentApcUser) + 1 : user + 1;
            }
        } else {
            colour = qcolourOr(fixedLevelColour(level));
        }
    }
    // This must follow the level colours to override them; the number is left untouched.
    if (mode != KeyDrawFrom::KeyLock && key.select && button) {
        colour = platform::toQColor(AppParam::paintColor);
    }
    return {colour, number};
}

void DrawKeytopApc::draw(QPainter& painter, const QRectF& bounds) const {
    for (const auto& key : keyboard->keytopList) {
        if (key.keytop.empty()) {
            continue;
        }
        const auto [colour, number] = keyPaint(key);
        const keytop::KeytopShape shape = keytop::keytopShape(key);
        painter.save();
        // The transform must be set before the clip, because the shape's path is in y-up
        // coordinates.
        keytop::paintUpwards(painter, bounds.height());
        painter.setClipPath(shape.path);
        painter.fillRect(shape.bounds, colour);
        if (number > 0) {
            // The number is text: drawn in the view's own coordinates, clipped alike.
            const QTransform upwards = painter.transform();
            // Text drawn under the y-up transform would be mirrored, so the clip path is mapped
            // through the saved transform instead.
            painter.resetTransform();
            painter.setClipPath(upwards.map(shape.path));
            DrawKeytopApcText(painter, bounds.height(), platform::toQRectF(key.keytop.front()),
                              QString::number(number),
                              platform::toQColor(keyboard->Q3_APCTextColorToNSColor(
                                  keyboard->keyboardKeytopColor)));
        }
        painter.restore();
    }
}

void DrawKeytopApc::DrawKeytopApcText(QPainter& painter, double viewHeight, const QRectF& rect,
                                      const QString& text, const QColor& color) {
    const QFont font = platform::UiFont::system(9);
    // The strip is the lowest 12 units of the key top, with 3 units kept free on the right: a
    // width of 40 leaves 37 for the text.
    const QRectF area(rect.x(), rect.y(), rect.width() - 3, 12);
    const QString shown =
        QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, area.width()));
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(platform::flipRect(area, viewHeight),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, shown);
    painter.restore();
}

}  // namespace kalvero::q3
