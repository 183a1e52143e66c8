/*
 * Runs a QColorDialog as a blocking call and returns the picked colour, or the given one on
 * cancel. Meanwhile dialog_ lets isVisible() and close() reach it from the nested event loop.
 */
#include "platform/ui/QtColorPanel.h"

#include <QColorDialog>
#include <memory>

#include "platform/ui/QtColor.h"

namespace kalvero::platform {

Color QtColorPanel::run(QWidget* parent, const Color& colour) {
    // Owned here for the length of the run; the pointer sees it go.
    const auto dialog = std::make_unique<QColorDialog>(toQColor(colour), parent);
    dialog_ = dialog.get();
    dialog->setWindowModality(Qt::ApplicationModal);
    Color chosen = colour;
    if (dialog->exec() == QDialog::Accepted) {
        const QColor picked = dialog->selectedColor();
        chosen = Color{picked.redF(), picked.greenF(), picked.blueF(), picked.alphaF()};
    }
    dialog_.clear();
    return chosen;
}

bool QtColorPanel::isVisible() const {
    return dialog_ && dialog_->isVisible();
}

void QtColorPanel::close() {
    // Rejecting ends exec(), so run() returns its starting colour.
    if (dialog_) {
        dialog_->reject();
    }
}

}  // namespace kalvero::platform
