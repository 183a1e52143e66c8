#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "platform/core/Color.h"

namespace kalvero {

class ZTButtonViewDelegate;

// A colour swatch that reports every press to its delegate; selected swatches
// get a thick border.
class ZTButtonView : public QWidget {
  public:
    explicit ZTButtonView(QWidget* parent = nullptr, const QRect& frame = QRect());

    // Not owned: the delegate is the panel that owns the view.
    ZTButtonViewDelegate* delegate = nullptr;
    QString stringValue;
    bool buttonValue = false;
    platform::Color buttonColor;
    QFont font;

    bool isMouseInView() const { return mouseInView_; }
    bool isMouseDown() const { return mouseDown_; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool mouseDown_ = false;
    bool mouseInView_ = false;
};

}  // namespace kalvero
