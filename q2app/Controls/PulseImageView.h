#pragma once

#include <QImage>
#include <QWidget>

namespace kalvero::q2 {

// A picture drawn at an opacity that an animation moves. It is redrawn only
// when the opacity has moved by a visible step, so a slow, endless fade
// costs a few small repaints a second rather than one every frame.
class PulseImageView : public QWidget {
  public:
    explicit PulseImageView(QWidget* parent);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
    double opacity_ = 1.0;
    // The opacity the picture was last drawn at.
    double drawnOpacity_ = 1.0;
};

}  // namespace kalvero::q2
