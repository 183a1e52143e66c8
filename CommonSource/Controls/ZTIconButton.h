#pragma once

#include <QString>

#include "CommonSource/Controls/ThemedButton.h"

namespace kalvero {

// An icon button whose layer lights up on hover and on press, with an optional
// tooltip shown while the pointer is over it.
class ZTIconButton : public ThemedButton {
  public:
    explicit ZTIconButton(QWidget* parent = nullptr);

    bool isDarkMode = false;
    bool toolTipDisplay = false;
    QString toolTipString;
    bool isRerirez = false;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setLayerColor(const QColor& color);
};

}  // namespace kalvero
