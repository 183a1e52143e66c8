#pragma once

#include <QImage>
#include <QLabel>
#include <optional>

#include "CommonSource/Controls/Layer.h"

namespace kalvero {

// A picture view whose picture is cut to its layer's shape (rounded where the
// layer's corner mask says) and scaled to the view, on the layer's background.
class LayerImageView : public QLabel {
  public:
    explicit LayerImageView(QWidget* parent = nullptr);

    // A layer of a picture stack: clicks go through it to the view below.
    static LayerImageView* makeStacked(QWidget* parent);
    // Shows the picture (none empties the layer).
    void setPicture(const std::optional<QImage>& image);

    Layer layer;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The picture scaled to the view, kept until the picture or the size changes.
    QPixmap scaled_;
    qint64 scaledFrom_ = 0;
};

}  // namespace kalvero
