#pragma once

#include <QWidget>

namespace kalvero {

// The clear content view of a pop-over window; the menu's panel lies in it.
class ZTMenuPopoverWindowFrame : public QWidget {
  public:
    explicit ZTMenuPopoverWindowFrame(QWidget* parent = nullptr) : QWidget(parent) {}

    double viewMargin = 2;
};

}  // namespace kalvero
