#pragma once

#include <QImage>
#include <optional>

namespace kalvero::q3 {

// The connected keyboard as the preview shows it: a keyboard view of its own,
// laid out as the main window's, with the preview's drawing choices
// (AppParam::previewDrawKeyColor, previewDrawKeyMap, previewDrawKeyMapSide and
// previewMode) in place of the main window's, rendered once into a picture.
class KeyboardPreviewPicture {
  public:
    KeyboardPreviewPicture() = delete;

    // The picture at `pixelRatio`; `panelPicture` shows the user's panel
    // picture where the keyboard has a custom panel. None without a connected
    // newer keyboard or when nothing could be drawn.
    static std::optional<QImage> render(bool panelPicture, double pixelRatio);
};

}  // namespace kalvero::q3
