/*
 * Implements ColorPanel with a dialog that lives for one run().
 */
#pragma once

#include <QPointer>

#include "platform/ui/ColorPanel.h"

class QColorDialog;

namespace kalvero::platform {

// The colour panel on QColorDialog.
class QtColorPanel : public ColorPanel {
  public:
    Color run(QWidget* parent, const Color& colour) override;
    bool isVisible() const override;
    void close() override;

  private:
    // Null outside run(), where close() then does nothing.
    QPointer<QColorDialog> dialog_;
};

}  // namespace kalvero::platform
