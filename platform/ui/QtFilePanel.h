/*
 * Implements FilePanel with a dialog that lives for one run().
 */
#pragma once

#include <QPointer>

#include "platform/ui/FilePanel.h"

class QFileDialog;

namespace kalvero::platform {

// The file panel on QFileDialog.
class QtFilePanel : public FilePanel {
  public:
    Result run(QWidget* parent, const Request& request) override;
    bool isVisible() const override;
    void close() override;

  private:
    // Null outside run(), where isVisible() then answers false.
    QPointer<QFileDialog> dialog_;
};

}  // namespace kalvero::platform
