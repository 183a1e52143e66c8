#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace kalvero {

class BackgroundView;
class ZTButton;
class ZTIconButton;

// The parts the editors of this program share, built on a dialog window: the
// themed body, the close button at the top right, the title and the OK and
// Cancel buttons at the bottom right in their theme colours. Every pointer is
// a child of the window, valid while the window exists.
class DialogFrame {
  public:
    DialogFrame(QWidget* window, const QSize& size, const QString& okTitle,
                const QString& cancelTitle);

    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    QLabel* titleLabel = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;

    // A label on the body in the theme's text colour.
    QLabel* makeLabel(const QRect& frame, double fontSize) const;
    // The vertical place of the OK and Cancel row.
    int buttonTop() const;

    static constexpr int kMargin = 24;
    static constexpr int kButtonWidth = 110;
    static constexpr int kButtonHeight = 32;

  private:
    QSize size_;
};

}  // namespace kalvero
