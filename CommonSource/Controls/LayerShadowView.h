#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QWidget>

#include "CommonSource/Controls/Layer.h"

namespace kalvero {

// The drop shadow of a view with an opaque layer, drawn by a view of its own
// beside it, under it, in its parent, so that it shows beyond the view's
// edges. It follows the view's place, size, visibility and stacking. The
// shadow is the layer's shape blurred, made once per look from a small box of
// that shape and stretched to the view's size: a live shadow effect on the
// view would render the whole view and blur it again at every repaint of
// anything inside it (a meter, a counter), and a shadow blurred at the view's
// size would cost more the larger the view, at every size a window's resize
// passes through.
class LayerShadowView : public QWidget {
  public:
    // `view` and its `layer` outlive this view; the view's owner deletes it
    // with the view.
    LayerShadowView(QWidget& view, const Layer& layer);
    ~LayerShadowView() override;
    LayerShadowView(const LayerShadowView&) = delete;
    LayerShadowView& operator=(const LayerShadowView&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // What the shadow was made from.
    struct Look {
        QSize size;
        double ratio = 0;
        QColor background;
        double cornerRadius = 0;
        int maskedCorners = 0;
        QColor colour;
        double radius = 0;
        bool operator==(const Look&) const = default;
    };

    Look look() const;
    // Takes the view's parent, place, visibility and stacking.
    void follow();

    QWidget& view_;
    const Layer& layer_;
    Look made_;
    QImage shadow_;
};

}  // namespace kalvero
