#pragma once

#include <QLabel>

namespace kalvero {

// A plain label whose text colour follows the theme and its enabled state.
class ZTLabel : public QLabel {
  public:
    explicit ZTLabel(QWidget* parent = nullptr);

    void setEnableWithStringColor(bool enable);
    void setTextColor(const QColor& color);
    QColor textColor() const;
};

}  // namespace kalvero
