#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include "platform/core/Color.h"

namespace kalvero::q2 {

class ZTButtonViewDelegate;

// A round lamp in buttonColor with a caption above it. Lit (white caption,
// stronger lamp) under the pointer or while buttonValue is set; buttonValue
// also draws the selection frame. Presses go to the delegate, which sets
// buttonValue; the view never does.
class ZTButtonView : public QWidget {
  public:
    explicit ZTButtonView(QWidget* parent = nullptr);

    // Not owned: the dialog that owns the view.
    ZTButtonViewDelegate* delegate = nullptr;
    QString stringValue;
    bool buttonValue = false;
    platform::Color buttonColor{0.0, 0.0, 0.0, 0.0};
    QFont font;

    QSizeF getTextSize() const;
    bool isMouseInView() const { return mouseInView_; }
    bool isMouseDown() const { return mouseDown_; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void drawLamp(QPainter& painter, const QColor& lamp) const;

    bool mouseDown_ = false;
    bool mouseInView_ = false;
};

}  // namespace kalvero::q2
