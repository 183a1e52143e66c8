#pragma once

#include <QImage>

#include <string>

#include "resources/keyboards/KeyboardLayout.h"

namespace kalvero::pictures {

// The three pictures of an older keyboard's definition, drawn by the
// keyboard painter from the same layout as the definition's keys. Each covers
// the older program's whole main view (1000 × 560 points, origin at the top
// left), with the keyboard's body where the definition's "Offset" puts it, so
// that the view, which stretches a picture over itself, shows every key cap
// under its key rectangle.
class OlderKeyboardPictures {
  public:
    explicit OlderKeyboardPictures(const layouts::KeyboardLayout& layout);

    // The case and top panel with its unlit LED windows, at the painter's two
    // pixels per point; transparent around the body.
    QImage body() const;
    // The key caps with their legends, the function key among them, at two
    // pixels per point; transparent between the caps.
    QImage keytops() const;
    // Both together at one pixel per point, as the device picker shows it.
    QImage thumbnail() const;

    // Draws every older keyboard's pictures into <folder>/<model number>/,
    // under the member names its definition gives them. False with a reason
    // when a file cannot be written.
    static bool render(const std::string& folder, std::string& error);

  private:
    // A transparent picture of the main view at `scale` pixels per point.
    static QImage mainView(double scale);
    // A layer of the body's size put where the body lies in the main view.
    QImage placed(const QImage& layer) const;

    const layouts::KeyboardLayout& layout_;
};

}  // namespace kalvero::pictures
