/*
 * Checks the printed key-top sheet in two stages. The PrintPage tests work on the images directly
 * and probe single pixels at positions given in millimetres, for the tables, the panel, the paper
 * fit and the placement. The DialogPrint tests go through the dialog with the shared printer
 * redirected to a PDF file, then measure that file with the Poppler command-line tools. The panel
 * is plain red and the cut-outs are white, so one pixel tells on which side of an edge a point
 * lies. The printer and AppParam are shared by the tests, so SetUp puts them into a known state
 * each time.
 */
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTimer>

#include <cmath>
#include <string>
#include <vector>

#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/ModalSession.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/UiTestSupport.h"
#include "q3app/Dialog/DialogPrint.h"
#include "q3app/Dialog/PrintPage.h"
#include "support/OutsideProgram.h"
#include "support/TestMainController.h"

namespace kalvero {
namespace {

constexpr double kMm = 1 / 25.4;

QColor red() {
    return QColor(255, 0, 0);
}

PrintPage::Settings settingsFor(bool full, double resolution, QSizeF paperMm) {
    PrintPage::Settings settings;
    settings.fullKeyboard = full;
    settings.resolution = resolution;
    settings.paperWidth = paperMm.width();
    settings.paperHeight = paperMm.height();
    settings.panelColour = red();
    return settings;
}

// The pixel of a page at `resolution` dots per inch for a point in millimetres.
QColor at(const QImage& page, double xMm, double yMm, double resolution) {
    return page.pixelColor(static_cast<int>(xMm * kMm * resolution),
                           static_cast<int>(yMm * kMm * resolution));
}

// Row 0 is the sheet, row 1 gives the panel's place on it, and the rows from 3 on are key groups
// measured from the panel's corner.
TEST(PrintPage, TablesNormaliseToTheSheetAndThePanel) {
    const auto full = PrintPage::normalisedTable(true);
    const auto tkl = PrintPage::normalisedTable(false);
    EXPECT_EQ(full.size(), 14U);
    EXPECT_EQ(tkl.size(), 12U);
    EXPECT_EQ(full[0], QRectF(0, 0, 508, 210));
    EXPECT_EQ(tkl[0], QRectF(0, 0, 419.1, 210));
    EXPECT_NEAR(full[1].x(), 26.31, 1e-9);
    EXPECT_NEAR(tkl[1].x(), 25.21, 1e-9);
    EXPECT_NEAR(full[1].y(), 28.24, 1e-9);
    EXPECT_NEAR(full[12].width(), 289.5, 1e-9);
    EXPECT_NEAR(full[12].height(), 99.0, 1e-9);
    EXPECT_NEAR(full[10].height(), 41.85, 1e-9);
}

// The size includes 2 mm of spread on every side. The height is 153.52 + 4 = 157.52 mm, which is
// 1860 dots at 300 dpi.
TEST(PrintPage, PanelAt300DpiHasTheSpreadAndOneWhiteCutOutPerKeyGroup) {
    const struct {
        bool full;
        QSize size;
        std::size_t cutOuts;
    } cases[] = {{true, {5425, 1860}, 11}, {false, {4412, 1860}, 9}};
    for (const auto& c : cases) {
        PrintPage::Settings settings = settingsFor(c.full, 300, {420, 297});
        const auto panel = PrintPage::panel(settings);
        ASSERT_TRUE(panel.has_value());
        EXPECT_EQ(panel->size(), c.size);
        const auto rows = PrintPage::normalisedTable(c.full);
        // The first three rows are not cut-outs, which leaves 14 - 3 = 11 for the full keyboard
        // and 12 - 3 = 9 for the other.
        ASSERT_EQ(rows.size() - 3, c.cutOuts);
        // The same panel without cut-outs is red at the same centres, which shows that the white
        // there comes from the cut-outs.
        settings.cutOuts = false;
        const auto whole = PrintPage::panel(settings);
        for (std::size_t i = 3; i < rows.size(); ++i) {
            // 2 mm of spread, then the cut-out 2 mm inside its rectangle.
            const QPointF centre = rows[i].center() + QPointF(2, 2);
            // Probes half a millimetre, nearly 6 dots, to either side of the cut-out's left edge.
            // A wrong inset or spread would put one of them on the wrong colour.
            const QPointF inside(rows[i].left() + 2 + 2 + 0.5, centre.y());
            const QPointF outside(rows[i].left() + 2 + 2 - 0.5, centre.y());
            EXPECT_EQ(at(*panel, centre.x(), centre.y(), 300), QColor(Qt::white)) << i;
            EXPECT_EQ(at(*panel, inside.x(), inside.y(), 300), QColor(Qt::white)) << i;
            EXPECT_EQ(at(*panel, outside.x(), outside.y(), 300), red()) << i;
            EXPECT_EQ(at(*whole, centre.x(), centre.y(), 300), red()) << i;
        }
    }
}

TEST(PrintPage, FitTestComparesTheSheetWithThePaperInItsOrientation) {
    const struct {
        bool full;
        QSizeF paper;
        AppError fit;
    } cases[] = {
        {true, {297, 210}, AppError::BadDevice},   // A4 landscape
        {false, {420, 297}, AppError::NoError},    // A3 landscape
        {true, {420, 297}, AppError::BadDevice},   // A3 landscape, 508 > 420
        {false, {297, 420}, AppError::NoError},    // A3 portrait
        {true, {297, 420}, AppError::BadDevice},   // A3 portrait
        {false, {210, 297}, AppError::BadDevice},  // A4 portrait
    };
    for (const auto& c : cases) {
        const auto built = PrintPage::build(settingsFor(c.full, 72, c.paper));
        // A sheet that does not fit still gives a page. The misfit is only reported in `fit`, so
        // the caller can ask before printing.
        ASSERT_TRUE(built.has_value());
        EXPECT_EQ(built->fit, c.fit) << c.paper.width() << "x" << c.paper.height();
        // The page has the size of the paper and not of the sheet: 420 mm at 72 dpi is 1190.55,
        // cut to 1190 dots.
        EXPECT_EQ(built->page.width(), static_cast<int>(c.paper.width() * kMm * 72));
    }
}

TEST(PrintPage, PlacesThePanelLandscapeOrTurnedClockwiseWithTheOffsets) {
    // The Esc cut-out's centre lies 18.1 mm right of and 32.42 mm below the
    // panel's top-left corner; a corner of the panel 3 mm inside it.
    struct Probe {
        // A point in millimetres from the paper's top-left corner and the colour expected there.
        double x, y;
        QColor colour;
    };
    const struct {
        QSizeF paper;
        double offsetX, offsetY;
        std::vector<Probe> probes;
    } cases[] = {
        {{420, 297}, 0, 0, {{25.21 + 18.1, 28.24 + 32.42, Qt::white}, {28.21, 31.24, red()}}},
        {{420, 297}, 10, -5, {{35.21 + 18.1, 23.24 + 32.42, Qt::white}, {38.21, 26.24, red()}}},
        // Turned clockwise: the panel's top edge (the function row) faces
        // right, its left edge faces up.
        {{297, 420},
         0,
         0,
         {{28.24 + 153.52 - 32.42, 25.21 + 18.1, Qt::white},
          {28.24 + 150.52, 28.21, red()},
          {28.24 + 3, 28.21, red()}}},
        {{297, 420}, 10, 0, {{38.24 + 153.52 - 32.42, 25.21 + 18.1, Qt::white}}},
    };
    // For turned pages a panel point (x, y) lands at (28.24 + 153.52 - y, 25.21 + x). The Esc
    // centre (18.1, 32.42) thus comes to (149.34, 43.31). Offsets are added along the paper's axes
    // after the turn, so an X offset of 10 moves the turned panel to the right.
    for (const auto& c : cases) {
        PrintPage::Settings settings = settingsFor(false, 72, c.paper);
        // Without spread the red area ends exactly at the panel's edge.
        settings.spread = 0;
        settings.offsetX = c.offsetX;
        settings.offsetY = c.offsetY;
        const auto built = PrintPage::build(settings);
        ASSERT_TRUE(built.has_value());
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(at(built->page, probe.x, probe.y, 72), probe.colour)
                << c.paper.width() << " at " << probe.x << "," << probe.y;
        }
        // The paper's corner lies outside the panel in each of these cases and must stay white.
        EXPECT_EQ(at(built->page, 2, 2, 72), QColor(Qt::white));
    }
}

class DialogPrintTest : public ::testing::Test {
  protected:
    DialogPrintTest() { test::uiApplication(); }

    void SetUp() override {
        AppParam::resetForTesting();
        AppParam::appLanguage = AppLanguage::English;
        AppParam::mainController = &main_;
        // No wallpaper and a red background give the panel the same plain colour as red().
        AppParam::KeyboardWallpaperSwitch = false;
        AppParam::KeyboardBackgroundColor = platform::Color{1, 0, 0, 1};
        // `answer` is read when the box is shown, so a test can still change the reply after
        // SetUp.
        AppUtil::setMessageBoxPresenter(
            [this](const std::string& message, const std::string&, const std::string&) {
                messages.push_back(message);
                return answer;
            });
        useKeyboard(Q3_KeyboardTenkeyType::TenKeyLess);
        QPrinter& printer = platform::Printer::shared().printer();
        // Set anew for each test because the printer object is shared and one test gives it
        // another paper size.
        printer.setPageSize(QPageSize(QPageSize::A3));
        printer.setPageOrientation(QPageLayout::Landscape);
        // The process id keeps test processes running side by side from writing to the same file.
        pdf = QDir::tempPath() + "/kalvero-print-" + QString::number(::getpid()) + ".pdf";
        if (const char* root = std::getenv("KALVERO_TEST_ROOT")) {
            pdf = QString::fromLocal8Bit(root) + "/sheet.pdf";
        }
        // A file left by an earlier run would make the checks for an existing PDF meaningless.
        QFile::remove(pdf);
        platform::Printer::shared().printToPdf(pdf);
    }
    void TearDown() override {
        AppUtil::setMessageBoxPresenter(nullptr);
        AppParam::setDevice(nullptr);
        AppParam::resetForTesting();
    }

    // The keyboard type decides the sheet's width, 508 mm for Full and 419.1 mm for TenKeyLess.
    // SetUp chooses the one that fits A3 landscape.
    static void useKeyboard(Q3_KeyboardTenkeyType type) {
        auto keyboard = std::make_shared<KeyboardEntryQ3>();
        keyboard->keyboardTenkeyType = type;
        AppParam::setDevice(keyboard);
    }

    test::TestMainController main_;
    std::vector<std::string> messages;
    int answer = 1;
    QString pdf;
};

TEST_F(DialogPrintTest, CheckCorrectsTheValueTexts) {
    DialogPrint dialog;
    dialog.InitDialogItem();
    // The cases build on each other in one dialog. Text that is no number goes back to the last
    // good value: "abc" shows the 10.0 left by "12", and "-" the 3.3 left by "3.25". Values
    // outside the range are moved to its end, and -0.04 rounds to 0.0 without a minus sign.
    const struct {
        ZTTextField* DialogPrint::*field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {&DialogPrint::zoomEdit, "", "2.0"},
        {&DialogPrint::zoomEdit, "12", "10.0"},
        {&DialogPrint::zoomEdit, "abc", "10.0"},
        {&DialogPrint::horizontalEdit, "12", "10.0"},
        {&DialogPrint::horizontalEdit, "-12", "-10.0"},
        {&DialogPrint::verticalEdit, "-12", "-10.0"},
        {&DialogPrint::verticalEdit, "-0.04", "0.0"},
        {&DialogPrint::verticalEdit, "3.25", "3.3"},
        {&DialogPrint::verticalEdit, "-", "3.3"},
    };
    for (const auto& c : cases) {
        (dialog.*c.field)->setStringValue(c.typed);
        dialog.Check_AppSettings();
        EXPECT_EQ((dialog.*c.field)->text(), QString(c.shown)) << c.typed;
    }
    // The stepper must follow the corrected text, or its next step would start from an old value.
    EXPECT_DOUBLE_EQ(dialog.verticalStepper->value(), 3.3);
}

TEST_F(DialogPrintTest, CloseKeepsTheParameters) {
    DialogPrint dialog;
    dialog.InitDialogItem();
    dialog.zoomEdit->setStringValue("5");
    dialog.horizontalEdit->setStringValue("-3");
    dialog.chkPrintImageAll->setChecked(true);
    // Correcting the texts does not store them. AppParam must still hold its former values after
    // the dialog is closed.
    dialog.Check_AppSettings();
    dialog.pushClose();
    EXPECT_EQ(AppParam::printZoom, 2.0);
    EXPECT_EQ(AppParam::printOffsetX, 0.0);
    EXPECT_FALSE(AppParam::printKeyboardImageAll);
}

TEST_F(DialogPrintTest, SheetLargerThanThePaperAsksFirstAndCancelPrintsNothing) {
    useKeyboard(Q3_KeyboardTenkeyType::Full);
    // Answers the paper size question with 0, which cancels the print.
    answer = 0;
    DialogPrint dialog;
    dialog.InitDialogItem();
    dialog.pushPrintButton();
    EXPECT_EQ(messages, std::vector<std::string>{"PrintInsufficientPaperSize"});
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(DialogPrintTest, PrintsTheSheetAtTrueSizeOnA3AndStoresTheValues) {
    // A name left from before, so that the check after printing shows it was replaced.
    AppParam::printerName = "Old printer";
    DialogPrint dialog;
    dialog.InitDialogItem();
    EXPECT_NEAR(dialog.paperWidth, 420, 0.01);
    EXPECT_NEAR(dialog.paperHeight, 297, 0.01);
    dialog.zoomEdit->setStringValue("5");
    dialog.horizontalEdit->setStringValue("1");
    // Rounds to 0.0, so the sheet is not moved vertically and the positions measured below carry
    // no vertical offset.
    dialog.verticalEdit->setStringValue("-0.04");
    dialog.pushPrintButton();
    EXPECT_EQ(AppParam::printZoom, 5.0);
    EXPECT_EQ(AppParam::printOffsetX, 1.0);
    EXPECT_EQ(AppParam::printOffsetY, 0.0);
    EXPECT_FALSE(AppParam::printKeyboardImageAll);
    EXPECT_EQ(AppParam::printerName, "");
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(dialog.printImage.has_value());
    // A3 at 300 dpi: 420 / 25.4 * 300 = 4960.6 and 297 / 25.4 * 300 = 3507.9, both cut to whole
    // dots.
    EXPECT_EQ(dialog.printImage->size(), QSize(4960, 3507));

    QProcess info;
    ASSERT_TRUE(test::startOutside(info, "pdfinfo", {pdf}) && info.waitForFinished(60000));
    const QString details = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(details.contains("(A3)")) << details.toStdString();
    // The sheet goes out as the one image it is, at its own 300 dpi, not
    // redrawn at the printer's dots (sixteen times the pixels at 1200 dpi).
    QProcess images;
    ASSERT_TRUE(test::startOutside(images, "pdfimages", {"-list", pdf}) &&
                images.waitForFinished(60000));
    const QStringList rows =
        QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // pdfimages prints two header lines and then one line for each image, so three rows mean a
    // single image.
    ASSERT_EQ(rows.size(), 3) << rows.join('\n').toStdString();
    const QStringList image = rows[2].simplified().split(' ');
    ASSERT_GE(image.size(), 14);
    // Columns 3 and 4 are the image's width and height, and columns 12 and 13 its horizontal and
    // vertical resolution.
    EXPECT_EQ(image.mid(3, 2), (QStringList{"4960", "3507"}));
    EXPECT_EQ(image.mid(12, 2), (QStringList{"300", "300"}));

    // Only the paper's top-left corner (68 mm square) is looked at below; the
    // whole A3 sheet at 300 dpi would take the renderer many seconds.
    const QString base = QFileInfo(pdf).absolutePath() + "/sheet-300";
    // With -singlefile pdftoppm writes exactly base + ".png", without a page number in the name.
    // The lowest probe lies about 61 mm down, inside the cropped square.
    ASSERT_EQ(test::runOutside("pdftoppm", {"-r", "300", "-x", "0", "-y", "0", "-W", "800", "-H",
                                            "800", "-singlefile", "-png", pdf, base}),
              0);
    const QImage sheet(base + ".png");
    ASSERT_FALSE(sheet.isNull());
    // The Esc cut-out: the panel's top-left at (25.21, 28.24) mm, moved 1 mm
    // right, the cut-out from (6.7, 21.02) to (29.5, 43.82) within it, drawn
    // 2 mm inside.
    const double left = 1 + 25.21 + 6.7 + 2;
    const double top = 28.24 + 21.02 + 2;
    const double middleY = 28.24 + (21.02 + 43.82) / 2;
    const double middleX = 1 + 25.21 + (6.7 + 29.5) / 2;
    // Allows a small difference per colour, as the page has gone through the PDF and the renderer.
    const auto near = [](const QColor& actual, const QColor& expected) {
        return test::colourNear(actual, expected, 8);
    };
    EXPECT_TRUE(near(at(sheet, left + 0.5, middleY, 300), Qt::white));
    EXPECT_TRUE(near(at(sheet, left - 0.5, middleY, 300), red()));
    EXPECT_TRUE(near(at(sheet, middleX, top + 0.5, 300), Qt::white));
    EXPECT_TRUE(near(at(sheet, middleX, top - 0.5, 300), red()));
    // Outside the sheet's panel and spread the paper stays white.
    EXPECT_TRUE(near(at(sheet, 10, 10, 300), Qt::white));
}

TEST_F(DialogPrintTest, LooksRightInEveryThemeAndLanguage) {
    const struct {
        AppTheme theme;
        AppLanguage language;
        const char* name;
    } cases[] = {{AppTheme::Light, AppLanguage::English, "light-en"},
                 {AppTheme::Dark, AppLanguage::English, "dark-en"},
                 {AppTheme::Light, AppLanguage::Japanese, "light-ja"},
                 {AppTheme::Dark, AppLanguage::Japanese, "dark-ja"}};
    for (const auto& c : cases) {
        AppParam::appTheme = c.theme;
        AppParam::appLanguage = c.language;
        DialogPrint dialog;
        dialog.InitDialogItem();
        const QImage shot = test::renderToPng(*dialog.window(), std::string("print-") + c.name);
        ASSERT_TRUE(dialog.previewImage.has_value());
        // The panel colour shows in the preview between the function row and
        // the main block (200, 75) mm, the paper white above the panel.
        const QSize label = dialog.previewPrintImage->size();
        // The A3 page is scaled to fit the label and centred in it, so one direction may have
        // margins. The corner and scale turn paper millimetres into window pixels.
        const double scale = std::min(label.width() / 420.0, label.height() / 297.0);
        const QPointF corner =
            dialog.previewPrintImage->mapTo(dialog.window(), QPoint()) +
            QPointF((label.width() - 420 * scale) / 2, (label.height() - 297 * scale) / 2);
        const auto pixel = [&](double x, double y) {
            return shot.pixelColor((corner + QPointF(x, y) * scale).toPoint());
        };
        EXPECT_TRUE(test::colourNear(pixel(200, 75), red(), 8)) << c.name;
        EXPECT_TRUE(test::colourNear(pixel(200, 10), Qt::white, 8)) << c.name;
    }
}

}  // namespace
}  // namespace kalvero

namespace kalvero {
namespace {

// While the print dialog is up, the wait flag is set and the main window is masked; both must be
// undone when open() returns. The timer reads them during the modal run and then stops it, as
// open() blocks until then.
TEST_F(DialogPrintTest, OpenRunsWithTransactionsWaitingAndTheMainWindowMasked) {
    bool waiting = false;
    bool masked = false;
    QTimer::singleShot(0, [&] {
        waiting = AppParam::sendBuffTimeoutLoopFourceWait;
        masked = main_.hasMaskView();
        QWidget* window = platform::ModalSession::current();
        ASSERT_NE(window, nullptr);
        platform::ModalSession::stop(*window, 0);
    });
    DialogPrint::open();
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(masked);
    EXPECT_FALSE(AppParam::sendBuffTimeoutLoopFourceWait);
    EXPECT_FALSE(main_.hasMaskView());
}

}  // namespace
}  // namespace kalvero

namespace kalvero {
namespace {

// At 300 dpi a side of 3000 mm would need about 35,433 dots. The dialog then reports the missing
// page image, and this is the only message: the question about the paper size does not appear and
// no file is written.
TEST_F(DialogPrintTest, WithoutAPageImageItSaysSoAndPrintsNothing) {
    // Paper far larger than any page bitmap the dialog agrees to make.
    platform::Printer::shared().printer().setPageSize(
        QPageSize(QSizeF(3000, 3000), QPageSize::Millimeter, "Huge"));
    DialogPrint dialog;
    dialog.InitDialogItem();
    dialog.pushPrintButton();
    EXPECT_EQ(messages, std::vector<std::string>{"PrintNoPageImage"});
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(dialog.printImage.has_value());
}

}  // namespace
}  // namespace kalvero
