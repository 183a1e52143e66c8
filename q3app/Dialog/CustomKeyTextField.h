#pragma once

#include <QLineEdit>

namespace kalvero {

class CustomKeyTextFieldDelegate;

// The field that shows a shortcut chord; a click empties it and starts
// capturing the keys held next (isFocusTextbox).
class CustomKeyTextField : public QLineEdit {
  public:
    explicit CustomKeyTextField(QWidget* parent = nullptr);

    // Not owned; the dialog outlives its field.
    CustomKeyTextFieldDelegate* delegate2 = nullptr;
    bool isFocusTextbox = false;

    void didClick();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void setColor();
};

}  // namespace kalvero
