#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <optional>

class QPainter;

namespace kalvero {

// The view that is printed: the page image drawn over the paper, shifted by
// paperRect's origin. Until both are set it draws nothing.
class PrintImageView : public QWidget {
  public:
    explicit PrintImageView(QWidget* parent = nullptr) : QWidget(parent) {}

    std::optional<QImage> image;
    std::optional<QRectF> paperRect;

    // Draws the page image onto `painter`, in points.
    void drawPage(QPainter& painter) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero
