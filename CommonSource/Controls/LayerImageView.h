#pragma once

#include <QLabel>

#include "CommonSource/Controls/Layer.h"

namespace kalvero {

// A picture view whose picture is cut to its layer's shape (rounded where the
// layer's corner mask says) and scaled to the view, on the layer's background.
class LayerImageView : public QLabel {
  public:
    explicit LayerImageView(QWidget* parent = nullptr);

    Layer layer;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The picture scaled to the view, kept until the picture or the size changes.
    QPixmap scaled_;
    qint64 scaledFrom_ = 0;
};

}  // namespace kalvero
