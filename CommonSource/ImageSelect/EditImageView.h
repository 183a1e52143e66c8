#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <optional>

namespace kalvero {

// The view under the crop canvas: it draws its picture scaled into drawFrame
// (the canvas's limitRect) and nothing else.
class EditImageView : public QWidget {
  public:
    explicit EditImageView(QWidget* parent = nullptr);

    QRectF drawFrame;

    const std::optional<QImage>& image() const { return image_; }
    void setImage(std::optional<QImage> image);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<QImage> image_;
};

}  // namespace kalvero
