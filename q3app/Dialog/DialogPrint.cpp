/*
 * Runs the print dialog: it loads the stored adjustments and the shared printer's paper, shows a
 * small page preview and prints the same page at a higher resolution. Each adjustment is a text
 * field paired with a stepper, and fields() is the one place that pairs them. A change in a field,
 * a stepper, the check box or the page setup leads to rebuildPreview, and both preview and print
 * go through createPrintImage. The values reach AppParam only when Print is pushed. Page sizes are
 * kept in millimetres and converted to pixels or points where they are used.
 */
#include "q3app/Dialog/DialogPrint.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/WindowOutline.h"
#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/ui/Printer.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/UiFont.h"
#include "q3app/Dialog/PrintImageView.h"
#include "q3app/Dialog/PrintPage.h"

namespace kalvero {
namespace {

constexpr int kPrintWidth = 620;
constexpr int kPrintHeight = 560;
constexpr int kPrintMargin = 20;
// 580 by 260, from y = 56. QRect::bottom() is the last row inside, 315, so the first row of
// controls starts at 331.
constexpr QRect kPreview(kPrintMargin, 56, kPrintWidth - 2 * kPrintMargin, 260);
constexpr int kPrintRowHeight = 26;
constexpr int kPrintLabelWidth = 170;
constexpr int kEditWidth = 64;
constexpr int kStepperWidth = 18;
constexpr int kPrintButtonWidth = 120;
constexpr int kPrintButtonHeight = 32;
constexpr int kFontSize = 13;
constexpr double kPointsPerInch = 72.0;
constexpr double kMillimetresPerInch = 25.4;
// Pixels per inch of the printed page. A sheet 210 mm wide becomes about 2480 pixels here and
// about 595 at the preview's 72, which keeps redrawing cheap while the user adjusts values.
constexpr double kPrintResolution = 300.0;
constexpr double kPreviewResolution = 72.0;

QString oneDecimal(double value) {
    return QLocale().toString(value, 'f', 1);
}

// Reads a number in the user's locale, the same one oneDecimal writes in, so a text written by
// this dialog can be read back. Infinity and NaN are refused because they would pass into the page
// size calculations.
std::optional<double> parsed(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// An offset that rounds to minus zero reads as zero.
QString offsetText(double value) {
    const QString text = oneDecimal(value);
    return text == QLatin1String("-0.0") ? oneDecimal(0.0) : text;
}

}  // namespace

// The fields and steppers must exist before they are configured. The spread runs from 0 to 10 and
// needs 4 characters for "10.0"; the offsets run from -10 to 10 and need 5 for "-10.0". The stored
// values come later, in InitDialogItem.
DialogPrint::DialogPrint()
    : ThemedDialog(QSize(kPrintWidth, kPrintHeight)),
      printImageView(std::make_unique<PrintImageView>()) {
    buildLayout();
    applyTheme();
    applyTexts();
    configureValueField(zoomEdit, zoomStepper, 0, 10, 2, 4);
    configureValueField(verticalEdit, verticalStepper, -10, 10, 0, 5);
    configureValueField(horizontalEdit, horizontalStepper, -10, 10, 0, 5);
    zoomStepper->setValue(0);
}

DialogPrint::~DialogPrint() = default;

// The dialog lives on the stack for one run. It is filled before the run so that it opens with the
// stored values and a finished preview. The wait flag in AppParam is shared state and is raised
// only around the run.
void DialogPrint::open() {
    DialogPrint dialog;
    dialog.InitDialogItem();
    AppParam::sendBuffTimeoutLoopFourceWait = true;
    dialog.runFromMainWindow(true);
    AppParam::sendBuffTimeoutLoopFourceWait = false;
}

// Places the controls from top to bottom with a running y. Changing a row's height moves
// everything below it, and the last value row ends at 491, 17 pixels above the buttons at 508.
void DialogPrint::buildLayout() {
    // The window owns every view below.
    baseView = platform::makeChild<ZTBackgroundView>(
        window(), QRect(0, 0, kPrintWidth, kPrintHeight), roundCorner::all, false);
    baseView->isMoveWindow = false;
    WindowOutline::drawnBy(*baseView);
    const auto label = [this](const QRect& frame) {
        auto* field = platform::makeChild<ZTTextField>(baseView);
        field->setGeometry(frame);
        field->setFont(platform::UiFont::system(kFontSize));
        return field;
    };
    const auto button = [this](const QRect& frame) {
        auto* pushButton = platform::makeChild<ZTButton>(baseView);
        pushButton->setGeometry(frame);
        return pushButton;
    };
    titleLabel = label(QRect(24, 16, 400, 28));
    titleLabel->setFont(platform::UiFont::system(16));
    closeButton = platform::makeChild<ZTIconButton>(baseView);
    closeButton->setGeometry(kPrintWidth - kPrintMargin - 24, 18, 24, 24);

    previewImageDrawView = platform::makeChild<QFrame>(baseView);
    previewImageDrawView->setGeometry(kPreview);
    previewPrintImage = platform::makeChild<QLabel>(previewImageDrawView);
    previewPrintImage->setGeometry(previewImageDrawView->rect().adjusted(8, 8, -8, -8));
    previewPrintImage->setAlignment(Qt::AlignCenter);

    int y = kPreview.bottom() + 16;
    printerLabel = label(QRect(kPrintMargin, y, kPrintLabelWidth, kPrintRowHeight));
    settingButton = button(QRect(kPrintMargin + kPrintLabelWidth, y, 200, kPrintRowHeight));
    paperSizeLabel = label(QRect(kPrintMargin + kPrintLabelWidth + 210, y, 200, kPrintRowHeight));
    y += kPrintRowHeight + 12;
    adjustLabel = label(QRect(kPrintMargin, y, kPrintLabelWidth, kPrintRowHeight));
    // Placed from the y of the heading plus one row step, 369 + 32 = 401, so it stands beside the
    // spread row rather than below it.
    chkPrintImageAll = platform::makeChild<ZTCheckBox>(baseView);
    chkPrintImageAll->setGeometry(kPrintMargin + kPrintLabelWidth + 130, y + kPrintRowHeight + 6,
                                  260, kPrintRowHeight);
    // Adds one title, field and stepper and stores them in the members passed by reference. It
    // moves y down first, so the three calls below stack in the order they are written.
    const auto valueRow = [&](ZTTextField*& title, ZTTextField*& edit,
                              platform::Stepper*& stepper) {
        y += kPrintRowHeight + 6;
        title = label(QRect(kPrintMargin + 16, y, kPrintLabelWidth - 16, kPrintRowHeight));
        edit = label(QRect(kPrintMargin + kPrintLabelWidth, y, kEditWidth, kPrintRowHeight));
        edit->setEditable(true);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        stepper = platform::makeChild<platform::Stepper>(baseView);
        stepper->setGeometry(kPrintMargin + kPrintLabelWidth + kEditWidth + 2, y, kStepperWidth,
                             kPrintRowHeight);
        // The action takes no argument, so each stepper's pointer is captured to tell
        // onStepperChange which row was changed.
        platform::Stepper* sent = stepper;
        stepper->action = [this, sent] { onStepperChange(sent); };
    };
    valueRow(zoomLabel, zoomEdit, zoomStepper);
    valueRow(verticalLabel, verticalEdit, verticalStepper);
    valueRow(horizontalLabel, horizontalEdit, horizontalStepper);

    const int buttonTop = kPrintHeight - kPrintMargin - kPrintButtonHeight;
    printButton = button(QRect(kPrintWidth - kPrintMargin - kPrintButtonWidth, buttonTop,
                               kPrintButtonWidth, kPrintButtonHeight));
    cancelButton = button(QRect(kPrintWidth - kPrintMargin - 2 * kPrintButtonWidth - 8, buttonTop,
                                kPrintButtonWidth, kPrintButtonHeight));
    QObject::connect(printButton, &QAbstractButton::clicked, this, [this] { pushPrintButton(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancelButton(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushClose(); });
    setKeyButtons(printButton, cancelButton);
    QObject::connect(settingButton, &QAbstractButton::clicked, this,
                     [this] { pushSettingButton(); });
    QObject::connect(chkPrintImageAll, &QAbstractButton::clicked, this,
                     [this] { checkBox_Check(); });
}

// Gives a field and its stepper the same bounds, so a value one of them accepts is valid for the
// other. The field also learns its stepper and takes this dialog as its delegate.
void DialogPrint::configureValueField(ZTTextField* edit, platform::Stepper* stepper, double minimum,
                                      double maximum, double defaultValue, int maxChar) {
    edit->maxChar = static_cast<std::uint64_t>(maxChar);
    edit->checkVal = true;
    edit->minVal = minimum;
    edit->maxVal = maximum;
    edit->defaultVal = defaultValue;
    edit->stepper = stepper;
    edit->delegate2 = this;
    stepper->setRange(minimum, maximum);
    stepper->setValue(0);
}

// Colours that depend on the theme. The frame and the label inside it use the same grey, so the
// space around a narrow page does not stand out.
void DialogPrint::applyTheme() {
    const bool dark = Theme::isDark();
    baseView->layer().cornerRadius = 10.0;
    const int ground = dark ? 50 : 206;
    const int border = dark ? 66 : 190;
    // Each arg() replaces every occurrence of its mark, so one number fills all three channels:
    // the dark theme gives rgb(50,50,50) with a border of rgb(66,66,66).
    previewImageDrawView->setStyleSheet(QString("QFrame { background: rgb(%1,%1,%1); border: 1px "
                                                "solid rgb(%2,%2,%2); }")
                                            .arg(ground)
                                            .arg(border));
    // QLabel is a QFrame, so the frame's style rule reaches this child too. Without its own rule
    // the label would draw a second border.
    previewPrintImage->setStyleSheet(
        QString("QLabel { background: rgb(%1,%1,%1); border: none; }").arg(ground));
    if (const auto close = AppUtil::getImageLightOrDark("icon-close@2x.png")) {
        closeButton->setImage(*close);
    }
}

void DialogPrint::applyTexts() {
    titleLabel->setStringValue(Theme::localized("PrintPanelSheetDialogTitle"));
    cancelButton->setText(Theme::localized("Cancel"));
    printButton->setText(Theme::localized("PrintPanelSheetPrint"));
    printerLabel->setStringValue(Theme::localized("PrintPanelSheetPrinterTitle"));
    settingButton->setText(Theme::localized("PrintPanelSheetPrintSetting"));
    paperSizeLabel->setStringValue(Theme::localized("PrintPanelSheetPrintPaperSize"));
    adjustLabel->setStringValue(Theme::localized("PrintPanelSheetPrintAdjustTitle"));
    zoomLabel->setStringValue(Theme::localized("PrintPanelSheetPrintSpreadTitle"));
    verticalLabel->setStringValue(Theme::localized("PrintPanelSheetPrintMoveVertTitle"));
    horizontalLabel->setStringValue(Theme::localized("PrintPanelSheetPrintMoveHorzTitle"));
    chkPrintImageAll->setText(Theme::localized("PrintPanelSheetPrintKeyboardImageAll"));
}

// Loads the stored values and the paper, then draws the first preview. If the device is not a
// KeyboardEntryQ3, tenkeyType keeps the value it had.
void DialogPrint::InitDialogItem() {
    if (const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device())) {
        tenkeyType = keyboard->keyboardTenkeyType;
    }
    zoomStepper->setValue(AppParam::printZoom);
    verticalStepper->setValue(AppParam::printOffsetY);
    horizontalStepper->setValue(AppParam::printOffsetX);
    // The texts are taken from the steppers after those have their stored values, so field and
    // stepper start out equal to one decimal.
    for (int i = 0; i < 3; ++i) {
        const ValueField field = fields(i);
        field.edit->setStringValue(oneDecimal(field.stepper->value()));
    }
    chkPrintImageAll->setChecked(AppParam::printKeyboardImageAll);
    zoomEdit->setFocus();
    zoomEdit->end(false);
    // The margins are read before they are set to zero on the printer; the other way round the
    // preview would get zeros for them.
    readPageGeometry();
    platform::Printer::shared().setMarginsZero();
    rebuildPreview();
}

// Copies the shared printer's paper size and its left and top margins into the dialog. They are
// millimetres, as the conversions in createPrintImage and pushPrintButton expect.
void DialogPrint::readPageGeometry() {
    const platform::Printer& printer = platform::Printer::shared();
    const QSizeF paper = printer.paperSize();
    const QMarginsF margins = printer.margins();
    paperWidth = paper.width();
    paperHeight = paper.height();
    leftMargin = margins.left();
    topMargin = margins.top();
}

// Row 0 is the spread, 1 the vertical and 2 the horizontal offset. The limits in Check_AppSettings
// and the settings in createPrintImage follow this order. The last member marks offsets, which are
// written by offsetText.
DialogPrint::ValueField DialogPrint::fields(int index) const {
    switch (index) {
        case 0:
            return {zoomEdit, zoomStepper, false};
        case 1:
            return {verticalEdit, verticalStepper, true};
        default:
            return {horizontalEdit, horizontalStepper, true};
    }
}

// The typed text wins; while it is no number, such as a lone minus sign, the stepper's value
// stands in. It does not clamp: that is the work of Check_AppSettings.
double DialogPrint::valueOf(const ValueField& field) const {
    return parsed(field.edit->text()).value_or(field.stepper->value());
}

// Builds the page for the screen or for the printer from the current fields and stores it in
// previewImage or printImage. It returns nothing when no page could be built, and then the earlier
// image stays; otherwise it returns how the page fits the paper, which pushPrintButton looks at.
std::optional<AppError> DialogPrint::createPrintImage(bool, bool forPrint) {
    const double resolution = forPrint ? kPrintResolution : kPreviewResolution;
    resolutionX = resolution;
    resolutionY = resolution;
    PrintPage::Settings settings;
    settings.fullKeyboard = tenkeyType == Q3_KeyboardTenkeyType::Full;
    settings.resolution = resolution;
    settings.spread = valueOf(fields(0));
    settings.offsetY = valueOf(fields(1));
    settings.offsetX = valueOf(fields(2));
    settings.paperWidth = paperWidth;
    settings.paperHeight = paperHeight;
    settings.leftMargin = leftMargin;
    settings.topMargin = topMargin;
    // Only the preview page is built with margins; the printed page covers the whole sheet, to
    // match the zero margins set on the printer.
    settings.withMargins = !forPrint;
    settings.cutOuts = !chkPrintImageAll->isChecked();
    // With the wallpaper switched off, no panel picture is passed on, even if the user has one.
    if (AppParam::KeyboardWallpaperSwitch) {
        settings.panelPicture = AppUtil::getKeyboardPanelImage();
    }
    const platform::Color& colour = AppParam::KeyboardBackgroundColor;
    settings.panelColour =
        QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                         static_cast<float>(colour.blue));
    // Pixels per millimetre: 300 / 25.4 is about 11.81 for print and 72 / 25.4 about 2.83 for the
    // preview.
    const double pixels = resolution / kMillimetresPerInch;
    printWidth = paperWidth * pixels;
    printHeight = paperHeight * pixels;
    printLeftMargin = leftMargin * pixels;
    printTopMargin = topMargin * pixels;
    const std::optional<PrintPage::Result> built = PrintPage::build(settings);
    if (!built) {
        return std::nullopt;
    }
    (forPrint ? printImage : previewImage) = built->page;
    return built->fit;
}

// Ignores the returned fit, so a sheet that is too small raises no message while the user is still
// adjusting. The page is scaled down into the label's 564 by 244 pixels with its proportions kept.
void DialogPrint::rebuildPreview() {
    createPrintImage(false, false);
    if (previewImage) {
        previewPrintImage->setPixmap(QPixmap::fromImage(previewImage->scaled(
            previewPrintImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

// Brings all three rows into range and to one decimal. In the spread field 12.34 becomes 10.0, and
// 3.46 becomes 3.5 by way of 34.6 and 35. Text that is no number is replaced by the stepper's
// value.
void DialogPrint::Check_AppSettings() {
    // The same ranges as the constructor gives to the fields and steppers; change them together.
    const double limits[3][2] = {{0, 10}, {-10, 10}, {-10, 10}};
    for (int i = 0; i < 3; ++i) {
        const ValueField field = fields(i);
        const std::optional<double> typed = parsed(field.edit->text());
        double value =
            typed ? std::clamp(*typed, limits[i][0], limits[i][1]) : field.stepper->value();
        value = std::round(value * 10.0) / 10.0;
        const QString text = field.offset ? offsetText(value) : oneDecimal(value);
        field.edit->setStringValue(text);
        // The stepper takes its value from the text just written, so the next step starts from
        // exactly what the user sees.
        field.stepper->setValue(parsed(text).value_or(value));
    }
}

void DialogPrint::Store_AppSettings() {
    // Must come first: valueOf reads the fields as they are, so without it a value out of range
    // could be stored.
    Check_AppSettings();
    AppParam::printZoom = valueOf(fields(0));
    AppParam::printOffsetY = valueOf(fields(1));
    AppParam::printOffsetX = valueOf(fields(2));
    AppParam::printKeyboardImageAll = chkPrintImageAll->isChecked();
    AppParam::printerName = std::string();
}

// Copies the new value into the matching field and puts the cursor at its end. The other two rows
// are skipped, and the preview is redrawn once after the loop.
void DialogPrint::onStepperChange(platform::Stepper* sender) {
    for (int i = 0; i < 3; ++i) {
        const ValueField field = fields(i);
        if (field.stepper != sender) {
            continue;
        }
        const QString text =
            field.offset ? offsetText(field.stepper->value()) : oneDecimal(field.stepper->value());
        field.edit->setStringValue(text);
        field.edit->setFocus();
        field.edit->end(false);
        // Removes binary remainders from stepping: 0.30000000000000004 is shown as 0.3 and read
        // back as 0.3, so small errors do not add up.
        field.stepper->setValue(parsed(text).value_or(field.stepper->value()));
    }
    rebuildPreview();
}

void DialogPrint::checkBox_Check() {
    rebuildPreview();
}

// A cancelled page setup changes nothing here; otherwise the paper may differ, so the geometry is
// read again before the preview is drawn.
void DialogPrint::pushSettingButton() {
    if (platform::Printer::shared().runPageSetup(window())) {
        readPageGeometry();
        rebuildPreview();
    }
}

// Stores the settings first, so they are kept even if printing stops at one of the checks below.
// It never ends the dialog: after printing, or after a refusal, the window stays open.
void DialogPrint::pushPrintButton() {
    Store_AppSettings();
    platform::Printer& printer = platform::Printer::shared();
    // Repeated here because the page setup may have changed the shared printer's margins since the
    // dialog opened.
    printer.setMarginsZero();
    const std::optional<AppError> built = createPrintImage(false, true);
    if (!built || !printImage) {
        AppUtil::messageBox("PrintNoPageImage", "OK", "");
        return;
    }
    // The page is the whole paper of a full-page printer, so the sheet
    // prints at true size.
    const QSizeF paper(paperWidth / kMillimetresPerInch * kPointsPerInch,
                       paperHeight / kMillimetresPerInch * kPointsPerInch);
    // Image and rectangle must both be set before print(), whose callback draws from them. The
    // rectangle is in points: a sheet of 210 by 297 mm gives about 595 by 842.
    printImageView->image = printImage;
    printImageView->paperRect = QRectF(QPointF(), paper);
    // A page that does not fit can still be printed; only the answer 1 goes on, and any other
    // leads back to the dialog.
    if (*built == AppError::BadDevice &&
        AppUtil::messageBox("PrintInsufficientPaperSize", "OK", "Cancel") != 1) {
        return;
    }
    printer.print(window(), [this](QPainter& painter) { printImageView->drawPage(painter); });
}

// Leaves without storing: changed values are lost, because only pushPrintButton writes them to
// AppParam.
void DialogPrint::pushClose() {
    endModal(0);
}

void DialogPrint::pushCancelButton() {
    endModal(0);
}

// Corrects the texts and steppers but does not redraw the preview.
void DialogPrint::checkTextFieldValue() {
    Check_AppSettings();
}

// Redraws from the text as it stands, without correcting it, so a half-typed number is not
// rewritten under the user's cursor.
void DialogPrint::changeTextFieldValue() {
    rebuildPreview();
}

}  // namespace kalvero
