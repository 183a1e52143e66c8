#pragma once

#include <QString>
#include <QWidget>

#include "CommonSource/Controls/Layer.h"

namespace kalvero {

class ZTButtonViewDelegate;

// A small button drawing a plus ("+") or minus ("-") sign that reports a press
// to its delegate.
class ZTTextButton : public QWidget {
  public:
    explicit ZTTextButton(QWidget* parent = nullptr);

    // Not owned: the delegate is the panel that owns the button.
    ZTButtonViewDelegate* delegate = nullptr;
    QString stringValue;
    bool isDarkMode = false;
    bool isRerirez = false;

    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void setLayerColor(const QColor& color);

    Layer layer_;
};

}  // namespace kalvero
