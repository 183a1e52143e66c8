#pragma once

#include <QLineEdit>

namespace kalvero::q2 {

class ZTTextFieldDelegate;

// A text field that tells delegate2 of every click, once the click has been
// handled as in any text field.
class ZTTextField : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

    // Not owned: the tab that owns the field.
    ZTTextFieldDelegate* delegate2 = nullptr;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace kalvero::q2
