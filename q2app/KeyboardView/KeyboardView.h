#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

#include "platform/core/Geometry.h"

namespace kalvero {
class LayerImageView;
}

namespace kalvero::q2 {

class KeyboardCropView;
class KeyboardIlluminationView;
class KeyboardViewDelegate;

// The picture every setting tab shows: the body picture, the key-cap picture,
// the colour plane and the pick outline, bottom to top. On a keyboard tab that
// picks keys (AppParam::appCropMode) a press starts a pick, a drag widens it
// in the area modes, and the release hands it to the delegate and clears it.
class KeyboardView : public QWidget {
  public:
    explicit KeyboardView(QWidget* parent = nullptr);

    // Not owned: the tab, which outlives its picture's use of it.
    KeyboardViewDelegate* delegate = nullptr;
    std::optional<QImage> bodyImage;
    std::optional<QImage> buttonImage;

    LayerImageView* keyboardBodyLayer;
    LayerImageView* keyboardKeytopLayer;
    KeyboardIlluminationView* keyboardIlluminationView;
    KeyboardCropView* keyboardCropView;

    // A pick is in progress.
    bool isMouseCaptured = false;

    // Puts a picture into its layer (none empties it) and keeps it.
    void setBodyImage(std::optional<QImage> image);
    void setButtonImage(std::optional<QImage> image);
    // Empties the pick: the outline, every key's `select`, the colour plane.
    void clearPick();

    // The pick gesture, in y-up view coordinates.
    void mouseDown(const platform::Point& point);
    void mouseDragged(const platform::Point& point);
    void mouseUp();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    platform::Point upwards(const QPointF& position) const;

    platform::Point _originalMouseLocation;
};

}  // namespace kalvero::q2
