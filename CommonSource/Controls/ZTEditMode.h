#pragma once

#include <cstdint>

#include "CommonSource/Controls/ThemedLineEdit.h"

namespace kalvero {

class ZTEditModeDelegate;

// The entry field for short codes and names in a restricted character set:
// every edit that would leave the text too long or holding a character outside
// the input mode is dropped whole (see EditModeFilter for the modes).
class ZTEditMode : public ThemedLineEdit {
  public:
    explicit ZTEditMode(QWidget* parent = nullptr);

    std::uint64_t maxChar = 0;
    bool checkMultibyte = false;
    std::int64_t editMode = 0;
    // Not owned.
    ZTEditModeDelegate* delegate2 = nullptr;

  protected:
    QValidator::State filterEdit(QString& input) override;
    bool drawsBackground() const override { return isEditable(); }
    QRect frameRect() const override { return rect().adjusted(1, 1, -2, -2); }
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace kalvero
