#pragma once

#include <QImage>
#include <memory>
#include <optional>

class QWidget;

namespace kalvero::q3 {

class KeyboardView;

// The connected keyboard as the preview shows it: a keyboard view of its own,
// laid out as the main window's, with the preview's drawing choices
// (AppParam::previewDrawKeyColor, previewDrawKeyMap, previewDrawKeyMapSide and
// previewMode) in place of the main window's. The pictures are composed again
// only when the keytops or the panel change; colours and labels are drawn
// anew at every render.
class KeyboardPreviewPicture {
  public:
    KeyboardPreviewPicture();
    ~KeyboardPreviewPicture();
    KeyboardPreviewPicture(const KeyboardPreviewPicture&) = delete;
    KeyboardPreviewPicture& operator=(const KeyboardPreviewPicture&) = delete;

    // The picture at `pixelRatio`; `panelPicture` shows the user's panel
    // picture where the keyboard has a custom panel. None without a connected
    // newer keyboard or when nothing could be drawn.
    std::optional<QImage> render(bool panelPicture, double pixelRatio);

  private:
    struct Choice {
        bool remap;
        bool panelPicture;
        bool operator==(const Choice&) const = default;
    };

    std::unique_ptr<QWidget> area_;
    KeyboardView* view_;
    std::optional<Choice> composed_;
};

}  // namespace kalvero::q3
