#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace kalvero::platform {

// The program's shared print settings (printer, paper, orientation, margins)
// and the panels around them. Tests point it at a PDF file and answer the
// panels themselves, so printing never waits for a person or a printer.
class Printer {
  public:
    static Printer& shared();

    QPrinter& printer() { return *printer_; }

    // Paper size for the chosen orientation and the printer's margins, in
    // millimetres.
    QSizeF paperSize() const;
    QMarginsF margins() const;
    void setMarginsZero();

    // Runs the page-setup panel over `parent`; true when confirmed.
    bool runPageSetup(QWidget* parent);
    // Runs the print panel over `parent` and, when confirmed, prints the
    // page `draw` paints (in points, the paper's top-left at the origin) on
    // the whole paper.
    bool print(QWidget* parent, const std::function<void(QPainter&)>& draw);

    // From now on print into `path` as PDF without showing the print panel.
    void printToPdf(const QString& path);
    // Answers the page-setup panel in its place (tests); empty shows it.
    std::function<bool(QPrinter&)> pageSetupAnswer;

  private:
    Printer();
    std::unique_ptr<QPrinter> printer_;
    bool toFile_ = false;
};

}  // namespace kalvero::platform
