#pragma once

#include <QWidget>
#include <set>

#include "platform/core/Geometry.h"

namespace kalvero::q2 {

// The outline plane of the keyboard picture: a band around the keys of the
// current pick. Its pick set numbers the keytop rectangles of the whole key
// list in order.
class KeyboardCropView : public QWidget {
  public:
    explicit KeyboardCropView(QWidget* parent = nullptr);

    // Where in the keyboard view a pick may start (y-up).
    platform::Rect keyboardRect;
    // The rectangles of the current pick.
    std::set<int> _indexSetToReturn;

    // Picks the keys a rectangle between two points (y-up view coordinates)
    // touches, or when it has no width or height the keys under its origin;
    // every other key loses `select`. True when any key was hit.
    bool setCrop(const platform::Point& start, const platform::Point& end);
    // Empties the pick and redraws.
    void clearCrop();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero::q2
