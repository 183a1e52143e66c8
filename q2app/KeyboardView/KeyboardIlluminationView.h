#pragma once

#include <QWidget>

namespace kalvero::q2 {

// The colour plane of the keyboard picture: each key painted by what the
// shown tab edits (AppParam::keyDrawMode), picked keys in the paint colour.
class KeyboardIlluminationView : public QWidget {
  public:
    explicit KeyboardIlluminationView(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero::q2
