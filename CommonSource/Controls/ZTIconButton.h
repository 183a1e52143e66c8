#pragma once

#include <QColor>
#include <QString>
#include <optional>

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
    // The layer's colour while neither lit nor pressed; the theme's resting
    // colour when none (a button on a card of its own colour keeps clear).
    std::optional<QColor> restingColor;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setLayerColor(const QColor& color);
    void rest();
};

}  // namespace kalvero
