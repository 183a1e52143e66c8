#pragma once

#include <QColor>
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
    // Fixed colours in place of the theme's (the older program's dialogs).
    void setColours(const QColor& text, const QColor& ground);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void setColor();
};

}  // namespace kalvero
