#pragma once

#include <QWidget>

namespace kalvero {

// A separator: one themed line along the lower edge of the redrawn area.
class ZTBox : public QWidget {
  public:
    explicit ZTBox(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero
