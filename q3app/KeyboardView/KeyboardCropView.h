#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>
#include <optional>
#include <set>
#include <utility>

#include "platform/core/Geometry.h"

namespace kalvero {
class KeyboardEntryQ3;
}  // namespace kalvero

namespace kalvero::q3 {

// The selection overlay, the keyboard picture's topmost layer: it turns a
// press into a selection of keys, frames the selected keys and answers which
// key lies under a point. Presses pass through it to the picture.
//
// The selection holds rectangle numbers: the `frame` rectangles of every entry
// of the key list, key after key, numbered from 0. Entries other than keys
// keep their numbers but are never framed or metered.
class KeyboardCropView : public QWidget {
  public:
    explicit KeyboardCropView(QWidget* parent = nullptr);

    // Where a press selects keys (y-up, the picture's bounds).
    platform::Rect keyboardRect;
    // The selection; the owner empties it right before a new one.
    std::set<int> _indexSetToReturn;
    // On the preview's picture nothing is drawn.
    bool previewModeDraw = false;

    // Selects the keys under the point or inside the rectangle of the two
    // points, unless a selection is already there (then only the touched keys
    // get their `select` flag). True when the selection is not empty.
    bool setCrop(const platform::Point& start, const platform::Point& end);
    // The list index of the first entry with a rectangle containing the point.
    std::optional<int> indexeOfIntersectingPoint(const platform::Point& point) const;
    // The same with every rectangle grown by 2 points on each side.
    std::optional<int> indexeOfIntersectingCursolPoint(const platform::Point& point) const;

    // The frame's outline (y-up) and whether the Enter outline style is used.
    std::pair<QPainterPath, bool> makeKeyboardFrames(const KeyboardEntryQ3& keyboard,
                                                     const std::set<int>& selectionIndexes) const;
    QPainterPath makeRoundedPath(const KeyboardEntryQ3& keyboard,
                                 const std::set<int>& selectionIndexes, double radius) const;
    static QColor cropFrameColor(const KeyboardEntryQ3& keyboard);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<int> indexAt(const platform::Point& point, double grow) const;
    // Calls `visit(key)` for every key with a rectangle in the selection and,
    // `withMetered` on the APC tab, for the metered key.
    template <class Visit>
    void forEachSelectedKey(const KeyboardEntryQ3& keyboard, const std::set<int>& selection,
                            bool withMetered, Visit visit) const;
};

}  // namespace kalvero::q3
