#pragma once

#include <QDoubleSpinBox>
#include <QPointer>
#include <cstdint>
#include <optional>

#include "CommonSource/Controls/TextFieldFilter.h"
#include "CommonSource/Controls/ThemedLineEdit.h"

namespace kalvero {

class ZTTextFieldDelegate;

// The themed text field: a label or a one-line entry with a length limit and a
// numeric check (TextFieldFilter), an optional stepper that follows the typed
// number, its text as tooltip on request.
class ZTTextField : public ThemedLineEdit {
  public:
    explicit ZTTextField(QWidget* parent = nullptr);

    std::uint64_t maxChar = 0;
    bool checkVal = false;
    double minVal = 0.0;
    double maxVal = 0.0;
    double defaultVal = 0.0;
    bool checkMultibyte = false;
    bool enterImpossible = false;
    bool toolTipDisplay = false;
    bool supportMouseEntire = true;
    QPointer<QDoubleSpinBox> stepper;
    // Not owned: the owner holds its fields.
    ZTTextFieldDelegate* delegate2 = nullptr;

  protected:
    QValidator::State filterEdit(QString& input) override;
    bool drawsBackground() const override { return isEditable() || isSelectable(); }
    QRect frameRect() const override { return rect().adjusted(0, 0, -1, -1); }
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    TextFieldFilter::Limits limits() const;
    void textEdited();

    QString acceptedText_;
    std::optional<QString> shownText_;
    bool boundShown_ = false;
};

}  // namespace kalvero
