/*
 * Writes the name of the assigned code on each button that has one. The draw call picks the mode
 * and side, looks up the word for every key, turns it into a label through the key vocabulary or
 * into hex digits, and hands it to DrawKeytopText_, which chooses the layout. For codes in the
 * adjust list the label's first space travels as a plus sign, so that splitting at spaces keeps
 * the first two words together; restoreSpace turns it back just before drawing.
 */
#include "q3app/KeyboardView/DrawKeytopText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyMap.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/QtGeometry.h"
#include "platform/ui/UiFont.h"
#include "q3app/KeyboardView/KeytopGeometry.h"

namespace kalvero::q3 {
namespace {

constexpr double kFontSize = 9;

// Undoes the plus sign put in by draw. Labels that were not adjusted are returned untouched, so a
// plus sign of their own survives.
QString restoreSpace(QString text, bool adjust, bool all) {
    if (!adjust) {
        return text;
    }
    if (all) {
        return text.replace('+', ' ');
    }
    // On a single line just the first plus sign is turned back.
    const auto plus = text.indexOf('+');
    if (plus >= 0) {
        text[plus] = ' ';
    }
    return text;
}

// The item of a code in the vocabulary, searched in the ordinary items and
// then in the keyboard's function items; an item of the other connection
// type counts as none.
const KeyMapItem* findItem(const std::vector<KeyMapItem>& functionItems, std::uint16_t usage,
                           Q3_KeyboardRerirezType connection) {
    const KeyMapItem* item = nullptr;
    // The ordinary items come first, so they win when both lists hold the same usage.
    for (const auto* list : {&KeyMap::Items(), &functionItems}) {
        const auto found = std::find_if(list->begin(), list->end(),
                                        [usage](const KeyMapItem& i) { return i.usage == usage; });
        if (found != list->end()) {
            item = &*found;
            break;
        }
    }
    // The connection type is checked after the search has ended, so a rejected match does not lead
    // to a look at the next list. The caller then shows the code in hex.
    if (item == nullptr ||
        (connection == Q3_KeyboardRerirezType::Hybrid && item->type == KeyType::WIRED) ||
        (connection == Q3_KeyboardRerirezType::Wired && item->type == KeyType::WIRELESS)) {
        return nullptr;
    }
    return item;
}

}  // namespace

// The metrics are built from font_, so font_ must stay declared before metrics_ in the class.
DrawKeytopText::DrawKeytopText(std::shared_ptr<KeyboardEntryQ3> keyboard, bool previewMode)
    : keyboard(std::move(keyboard)),
      previewMode(previewMode),
      font_(platform::UiFont::system(kFontSize)),
      metrics_(font_) {}

void DrawKeytopText::drawLine(QPainter& painter, const QString& text, const QRectF& rect,
                              double viewHeight) const {
    // A negative width, possible on very narrow keys, is raised to 0 before the text is cut.
    const QString shown = metrics_.elidedText(text, Qt::ElideRight, std::max(0.0, rect.width()));
    painter.drawText(platform::flipRect(rect, viewHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

void DrawKeytopText::draw(QPainter& painter, const QRectF& bounds) const {
    // The preview has its own mode and side, but the surface used below is shared with the main
    // picture.
    const KeymapMode mode = previewMode ? AppParam::previewDrawKeyMap : AppParam::keymapDispMode;
    const KeymapSide side =
        previewMode ? AppParam::previewDrawKeyMapSide : AppParam::keymapDispSide;
    if (mode == KeymapMode::Image) {
        return;
    }
    const QColor color =
        platform::toQColor(keyboard->Q3_ColorToNSColor(keyboard->keyboardKeytopColor));
    // Kept in a local for the whole loop, because findItem returns pointers into this list.
    const auto functionItems = KeyMap::functionItems();
    const bool jis = AppUtil::isJisKeyboardLayout(keyboard->productID(), keyboard->vendorID(),
                                                  keyboard->keyboardLanguagType);
    const auto& adjustList = jis ? adjustKeytopText_keyJP : adjustKeytopText_keyUS;
    for (const auto& key : keyboard->keytopList) {
        if (key.type != KeytopEntryType::Button || key.frame.empty() || key.keytop.empty()) {
            continue;
        }
        const auto shown =
            keytop::shownKeymapWord(*keyboard, key, AppParam::keymapDispSurface, side);
        if (!shown || *shown == 0) {
            continue;
        }
        const std::uint16_t w = *shown;
        // A key that holds the Fn code on both sides passes this test and keeps its label.
        if (w == keytop::kFnKeyCode && side == KeymapSide::Function &&
            keytop::shownKeymapWord(*keyboard, key, AppParam::keymapDispSurface,
                                    KeymapSide::Normal) != keytop::kFnKeyCode) {
            continue;  // Fn on the function side itself: no label
        }
        QString label;
        bool drawTop = false;
        if (const KeyMapItem* item = findItem(functionItems, w, keyboard->keyboardRerirezType)) {
            label = QString::fromStdString(KeyMap::keyButtonName(*item));
            drawTop = item->drawTop && keyboard->keyboardSeries != Q3_KeyboardSeries::Y1;
        } else {
            // Codes without a usable item are shown in hex: 0x05 as "05", 0x5220 as "5220".
            label = QString::asprintf(w < 0x100 ? "%02X" : "%04X", w);
        }
        const bool adjust = std::find(adjustList.begin(), adjustList.end(), w) != adjustList.end();
        if (adjust) {
            // "A B C" becomes "A+B C", which splits into "A+B" and "C"; "A B" becomes "A+B" and
            // stays on one line.
            const auto space = label.indexOf(' ');
            if (space >= 0) {
                label[space] = '+';
            }
        }
        DrawKeytopText_(painter, bounds, platform::toQRectF(key.frame.front()),
                        platform::toQRectF(key.keytop.front()), label, drawTop, color, adjust);
    }
}

void DrawKeytopText::DrawKeytopText_(QPainter& painter, const QRectF& bounds, const QRectF& F,
                                     const QRectF& K, const QString& text, bool drawTop,
                                     const QColor& color, bool adjust) const {
    const double viewHeight = bounds.height();
    painter.save();
    painter.setFont(font_);
    painter.setPen(color);
    if (drawTop) {
        drawLine(painter, text, QRectF(K.x() + 2, K.y(), F.width() - 7, K.height()), viewHeight);
        painter.restore();
        return;
    }
    // The room runs from the key top's left edge to the frame's right edge, less 4. With a frame
    // 54 wide at x 0 and a key top at x 8 that is 42.
    const double W = F.width() - (K.x() - F.x()) - 4;
    const double measured = metrics_.horizontalAdvance(text);
    const double h = metrics_.height();
    const auto centredLine = [&](const QString& line) {
        drawLine(painter, line, QRectF(K.x() + 2, K.y() + (K.height() - h) / 2, W, h), viewHeight);
    };
    const QStringList pieces = text.split(' ');
    // A label without a space cannot be broken, so it stays on one line and is cut at the tail if
    // too wide.
    if (measured <= W || pieces.size() < 2) {
        centredLine(restoreSpace(text, adjust, false));
        painter.restore();
        return;
    }
    const auto lineHeight = [&](const QString& line) {
        return metrics_.boundingRect(QRectF(0, 0, W, F.height()), Qt::TextWordWrap, line).height();
    };
    const double h1 = lineHeight(pieces[0]);
    const double total = h1 + lineHeight(pieces[1]);
    // drawLine starts at the rectangle's top edge, so this shift centres the two lines as a block.
    // For a key top at y 0, 40 high, and a total of 22, the y is -9 and the top edge 31, which is
    // 11 above the middle.
    const QRectF first(K.x() + 2, K.y() + total / 2 - K.height() / 2, W, K.height());
    drawLine(painter, restoreSpace(pieces[0], adjust, true), first, viewHeight);
    // In y-up coordinates a negative shift moves the second line down by the first one's height.
    drawLine(painter, restoreSpace(pieces[1], adjust, true), first.translated(0, -h1), viewHeight);
    painter.restore();
}

}  // namespace kalvero::q3
