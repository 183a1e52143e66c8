#pragma once

#include <QPointer>
#include <QWidget>

#include "CommonSource/Controls/Layer.h"
#include "CommonSource/Controls/roundCorner.h"
#include "platform/core/Color.h"

namespace kalvero {

// The layer-backed themed surface: the theme's background colour on its layer,
// optional rounded corners and a drop shadow.
class ZTView : public QWidget {
  public:
    // Built in code: `frame` in the parent's coordinates; the corners of
    // `corner` get the radius `cornerRadius` (roundCorner::none leaves the
    // layer's default, all four).
    ZTView(QWidget* parent, const QRect& frame, roundCorner corner, bool shadow);
    // Laid out by a window's builder: theme colour and shadow, square corners.
    explicit ZTView(QWidget* parent = nullptr);
    ~ZTView() override;
    ZTView(const ZTView&) = delete;
    ZTView& operator=(const ZTView&) = delete;

    bool noShadow = false;
    double cornerRadius = 15.0;
    // Colour slot for owners and subclasses that paint the layer themselves.
    platform::Color backgroundColor;

    // Shadow on (unless noShadow) or off.
    void setShadow(bool on);
    bool hasShadow() const;

    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void setUpLayer();

    Layer layer_;
    // The shadow beside the view, in its parent (none while the shadow is
    // off or drawn by an effect).
    QPointer<QWidget> shadowView_;
};

}  // namespace kalvero
