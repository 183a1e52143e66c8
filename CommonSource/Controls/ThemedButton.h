#pragma once

#include <QAbstractButton>
#include <QImage>
#include <memory>

#include "CommonSource/Controls/ButtonCell.h"
#include "CommonSource/Controls/Layer.h"

namespace kalvero {

// The base of the themed push, radio and check buttons: a button whose content
// is drawn by its cell, with an optional image and a backing layer. The cell's
// inMouse follows the pointer.
class ThemedButton : public QAbstractButton {
  public:
    ThemedButton(QWidget* parent, std::unique_ptr<ButtonCell> cell);

    ButtonCell& cell() { return *cell_; }
    const ButtonCell& cell() const { return *cell_; }
    template <class Cell>
    Cell* cellAs() {
        return dynamic_cast<Cell*>(cell_.get());
    }
    // The layout may give a button another cell class.
    void setCell(std::unique_ptr<ButtonCell> cell);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

    // Tint of template images: the theme's text colour when the button is built;
    // owners may change it.
    QColor contentTintColor;

    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // What the button paints under its cell's drawing.
    virtual void paintBody(QPainter& painter);

  private:
    std::unique_ptr<ButtonCell> cell_;
    QImage image_;
    Layer layer_;
};

}  // namespace kalvero
