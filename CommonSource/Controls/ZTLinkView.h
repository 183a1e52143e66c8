#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace kalvero {

class ZTLinkViewDelegate;

// A text drawn like a web link that reports a click to its delegate. Leaving
// the view cancels a click in progress.
class ZTLinkView : public QWidget {
  public:
    explicit ZTLinkView(QWidget* parent = nullptr, const QRect& frame = QRect());

    // Not owned: the delegate is the view's owner.
    ZTLinkViewDelegate* delegate = nullptr;
    QString stringValue;
    QFont font;
    bool drawBottomLine = false;
    bool textCenter = false;

    // The colour the text is drawn in now.
    QColor textColor() const;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool mouseDown_ = false;
    bool mouseInView_ = false;
};

}  // namespace kalvero
