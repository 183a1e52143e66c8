#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

class QAbstractButton;
class QPainter;

namespace kalvero {

// Draws the content of a themed button, image and title, the way a button's
// layout chose; subclasses give the title its theme colour or replace the
// whole drawing. The owning button tells the cell when the pointer is inside.
class ButtonCell {
  public:
    // Where a button's image stands against its title. Centred lays the image
    // under the title in the middle of the frame (image-only buttons, and
    // titles written onto their picture); leading and trailing give the image
    // its own column at the frame's left or right edge and the title the rest.
    enum class ImagePosition { centred, leading, trailing };
    // Between the image's column and the title.
    static constexpr double kImageTitleGap = 8;
    // Between a right-aligned title and the button's rounded right edge: half
    // the padding a button sized to fit its title gets, so a fitted button's
    // title sits in its middle.
    static constexpr double kTrailingTitleInset = 12;

    virtual ~ButtonCell() = default;

    // Pointer inside the owning button, set by the button's enter and exit.
    bool inMouse = false;
    // Where the title sits within the frame horizontally.
    Qt::Alignment titleAlignment = Qt::AlignHCenter;
    // A colour the owner gave the title; it wins over the cell's own colour.
    std::optional<QColor> attributedTitleColor;
    ImagePosition imagePosition = ImagePosition::centred;

    // The part of `frame` an image of `imageSize` is drawn in (the image is
    // centred within it) and the part the title is laid out in; an empty size
    // means the button has no image.
    QRectF imageRect(const QRectF& frame, const QSizeF& imageSize) const;
    QRectF titleRect(const QRectF& frame, const QSizeF& imageSize) const;

    // The whole content drawing within `frame` (the button's bounds).
    virtual void draw(QPainter& painter, const QRectF& frame, const QAbstractButton& view);

    // The colour the title is drawn in.
    virtual QColor titleColor(const QAbstractButton& view) const;
    // Draws the title in one colour over its whole length.
    void drawTitle(QPainter& painter, const QRectF& frame, const QAbstractButton& view) const;
    virtual void drawImage(QPainter& painter, const QImage& image, const QRectF& frame,
                           const QAbstractButton& view) const;

  protected:
    // Images are drawn at half opacity while the button is disabled unless a
    // cell turns that off.
    bool dimsImageWhenDisabled_ = true;
};

}  // namespace kalvero
