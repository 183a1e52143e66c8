#include "platform/ui/Printer.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace kalvero::platform {

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

Printer& Printer::shared() {
    static Printer printer;
    return printer;
}

QSizeF Printer::paperSize() const {
    return printer_->pageLayout().fullRect(QPageLayout::Millimeter).size();
}

QMarginsF Printer::margins() const {
    return printer_->pageLayout().margins(QPageLayout::Millimeter);
}

void Printer::setMarginsZero() {
    printer_->setFullPage(true);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool Printer::runPageSetup(QWidget* parent) {
    if (pageSetupAnswer) {
        return pageSetupAnswer(*printer_);
    }
    QPageSetupDialog panel(printer_.get(), parent);
    return panel.exec() == QDialog::Accepted;
}

bool Printer::print(QWidget* parent, const std::function<void(QPainter&)>& draw) {
    if (!toFile_) {
        QPrintDialog panel(printer_.get(), parent);
        if (panel.exec() != QDialog::Accepted) {
            return false;
        }
    }
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        return false;
    }
    // The page is laid out in points; the printer draws in its own dots.
    // Painted straight onto the printer, an image goes out at its own
    // resolution: a widget rendered there would first be drawn into a pixmap
    // of the printer's dots (at 1200 dpi, many times the image's pixels).
    const double scale = printer_->resolution() / 72.0;
    painter.scale(scale, scale);
    draw(painter);
    return painter.end();
}

void Printer::printToPdf(const QString& path) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(path);
    toFile_ = true;
}

}  // namespace kalvero::platform
