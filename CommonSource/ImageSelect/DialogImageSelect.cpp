/*
 * Runs the picture dialog: it loads a file into the crop canvas, shows it blurred as the slider
 * says, and writes the chosen part as PNG. The constructor builds the views; SelectImage then
 * loads the earlier picture or asks for one, sets the blur and starts listening for the unplug
 * notice. The crop canvas keeps the unblurred picture as the single source, and the display and
 * SaveClipImage both derive theirs from it through GetBlurImage. The file panel can be closed from
 * outside while it runs, which is why a pointer to it is held during that time.
 */
#include "CommonSource/ImageSelect/DialogImageSelect.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/WindowOutline.h"
#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/ImageSelect/EditImageView.h"
#include "CommonSource/ImageSelect/ImageCropCanvas.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/files/AtomicFile.h"
#include "platform/ui/GaussianBlur.h"
#include "platform/ui/ImageCrop.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

// The rows below must stay clear of each other in the 500-point height: picture 56 to 336, path
// row 350 to 378, blur row 394 to 422, buttons 448 to 480.
constexpr int kWidth = 540;
constexpr int kHeight = 500;
constexpr int kMargin = 20;
constexpr QRect kTitle(24, 16, 400, 28);
constexpr int kCloseSize = 24;
constexpr QRect kImageGroup(kMargin, 56, kWidth - 2 * kMargin, 280);
constexpr int kRowTop = 350;
constexpr int kRowHeight = 28;
constexpr int kSmallButtonWidth = 96;
constexpr int kGap = 8;
constexpr int kBlurTop = 394;
constexpr int kBlurTitleWidth = 110;
constexpr int kBlurDispWidth = 56;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 32;
constexpr int kBlurMax = 100;
constexpr int kFontSize = 13;

// The patterns come from the image formats Qt can read at run time, so the panel offers what the
// installed plugins support, as in "Images (*.bmp *.png)".
QStringList pictureFilters() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns << "*." + QString::fromLatin1(format);
    }
    return {"Images (" + patterns.join(' ') + ")"};
}

// value(0) gives an empty string instead of failing when the system names no such folder.
QString picturesFolder() {
    return QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0);
}

// Where the open panel starts: at the previous picture while its folder is
// there, else in the user's Pictures folder.
QString panelStart(const std::string& defaultPath) {
    if (defaultPath.empty()) {
        return picturesFolder();
    }
    const QString path = QString::fromStdString(defaultPath);
    // Only the folder is tested. A picture deleted from a folder that still exists yields its full
    // path all the same.
    return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? path : picturesFolder();
}

}  // namespace

DialogImageSelect::DialogImageSelect(double aspectX, double aspectY, bool supportBlur,
                                     Variant variant)
    : ThemedDialog(QSize(kWidth, kHeight), Options{.movesToInitPosition = true,
                                                   .listensForUnplug = variant.listensForUnplug}),
      listensForUnplug_(variant.listensForUnplug) {
    if (variant.keepsOpenPanel) {
        openPanel = platform::FilePanel::create();
    }
    buildLayout();
    // The crop canvas is created by buildLayout, so the aspect can only be set after it. The same
    // goes for the theme and the texts.
    cropCanvas->aspectX = aspectX;
    cropCanvas->aspectY = aspectY;
    applyTheme();
    applyTexts(variant);
    baseView->isMoveWindow = false;
    imagePath->setStringValue(QString());
    blurDisp->setStringValue(QString());
    // Without blur support the row is only hidden. The slider still exists, so SelectImage can set
    // it without a check.
    gridBlue->setHidden(!supportBlur);
}

// The observer holds a bare pointer to this dialog, so it must be gone before the object is.
DialogImageSelect::~DialogImageSelect() {
    stopListening();
}

// Builds the views from the outside in, since each is placed relative to its parent. The signals
// are connected last, so setting up the controls does not run the handlers.
void DialogImageSelect::buildLayout() {
    // The window owns every view below.
    baseView = platform::makeChild<ZTBackgroundView>(window(), QRect(0, 0, kWidth, kHeight),
                                                     roundCorner::all, false);
    WindowOutline::drawnBy(*baseView);
    const auto label = [](QWidget* parent, const QRect& frame) {
        auto* field = platform::makeChild<ZTTextField>(parent);
        field->setGeometry(frame);
        field->setFont(platform::UiFont::system(kFontSize));
        return field;
    };
    const auto button = [](QWidget* parent, const QRect& frame) {
        auto* pushButton = platform::makeChild<ZTButton>(parent);
        pushButton->setGeometry(frame);
        return pushButton;
    };
    titleLabel = label(baseView, kTitle);
    titleLabel->setFont(platform::UiFont::system(16));
    button_close = platform::makeChild<ZTIconButton>(baseView);
    button_close->setGeometry(kWidth - kMargin - kCloseSize, 18, kCloseSize, kCloseSize);

    gridImage = platform::makeChild<QWidget>(baseView);
    gridImage->setGeometry(kImageGroup);
    canvasBase = platform::makeChild<ZTView>(gridImage, QRect(QPoint(), kImageGroup.size()),
                                             roundCorner::all, false);
    imageCanvas = platform::makeChild<EditImageView>(canvasBase);
    imageCanvas->setGeometry(canvasBase->rect());
    // The crop canvas lies on the image canvas and covers it exactly, so both use the same
    // coordinates.
    cropCanvas = platform::makeChild<ImageCropCanvas>(imageCanvas);
    cropCanvas->setGeometry(imageCanvas->rect());

    // The row is laid out from the right edge: Clear starts at 424, Select at 320, and the path
    // gets the remaining 292 points from the left margin.
    const int clearLeft = kWidth - kMargin - kSmallButtonWidth;
    const int selectLeft = clearLeft - kGap - kSmallButtonWidth;
    imagePath = label(baseView, QRect(kMargin, kRowTop, selectLeft - kGap - kMargin, kRowHeight));
    imagePath->setSelectable(true);
    selectButton = button(baseView, QRect(selectLeft, kRowTop, kSmallButtonWidth, kRowHeight));
    clearButton = button(baseView, QRect(clearLeft, kRowTop, kSmallButtonWidth, kRowHeight));

    gridBlue = platform::makeChild<QWidget>(baseView);
    gridBlue->setGeometry(kMargin, kBlurTop, kWidth - 2 * kMargin, kRowHeight);
    blurTitle = label(gridBlue, QRect(0, 0, kBlurTitleWidth, kRowHeight));
    // Needs the width set on gridBlue above. At 500 points the percentage starts at 444 and the
    // slider runs from 118 to 436, a gap of 8 on either side.
    const int dispLeft = gridBlue->width() - kBlurDispWidth;
    blurSlider = platform::makeChild<ZTSlider>(gridBlue);
    blurSlider->setGeometry(kBlurTitleWidth + kGap, 0, dispLeft - 2 * kGap - kBlurTitleWidth,
                            kRowHeight);
    blurSlider->setRange(0, kBlurMax);
    blurDisp = label(gridBlue, QRect(dispLeft, 0, kBlurDispWidth, kRowHeight));
    blurDisp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const int buttonTop = kHeight - kMargin - kButtonHeight;
    // OK takes 400 to 520 and Cancel 272 to 392, leaving one gap between them.
    okButton = button(
        baseView, QRect(kWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight));
    cancelButton = button(baseView, QRect(kWidth - kMargin - 2 * kButtonWidth - kGap, buttonTop,
                                          kButtonWidth, kButtonHeight));

    QObject::connect(clearButton, &QAbstractButton::clicked, this, [this] { clearButton_Click(); });
    QObject::connect(selectButton, &QAbstractButton::clicked, this,
                     [this] { selectButton_Click(); });
    QObject::connect(blurSlider, &QSlider::valueChanged, this, [this] { Slider_ValueChanged(); });
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { button_ok_Click(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this,
                     [this] { button_cancel_Click(); });
    QObject::connect(button_close, &QAbstractButton::clicked, this,
                     [this] { button_cancel_Click(); });
    setKeyButtons(okButton, cancelButton);
}

void DialogImageSelect::applyTheme() {
    const bool dark = Theme::isDark();
    baseView->layer().cornerRadius = 10.0;
    // canvasBase is declared as a plain QWidget, but buildLayout creates it as a ZTView. The cast
    // depends on that and has to change with it.
    auto* ground = static_cast<ZTView*>(canvasBase);
    ground->layer().backgroundColor =
        Theme::color(AppParam::BackgroundColorHilightLight, AppParam::BackgroundColorHilightDark);
    ground->layer().cornerRadius = 4.0;
    okButton->highlightColor =
        dark ? AppParam::OKButtonHighlightColorDark : AppParam::OKButtonHighlightColorLight;
    if (const auto close = AppUtil::getImageLightOrDark("icon-close@2x.png")) {
        button_close->setImage(*close);
    }
}

void DialogImageSelect::applyTexts(const Variant& variant) {
    titleLabel->setStringValue(Theme::localized("ImageSelectEditImage"));
    clearButton->setText(Theme::localized("ImageSelectClearSettings"));
    selectButton->setText(Theme::localized("ImageSelectSelect"));
    okButton->setText(Theme::localized(variant.okKey));
    cancelButton->setText(Theme::localized("Cancel"));
    blurTitle->setStringValue(Theme::localized("ImageSelectBlur"));
}

// Opens with the earlier picture if loadImage is set and the path names a file; otherwise it asks
// for one through SelectImageDialog and returns that result. Blur and display are then set up even
// if the user cancelled the panel.
AppError DialogImageSelect::SelectImage(QWidget* parent, const std::string& defaultPath,
                                        const QRectF& defaultCrop, bool loadImage,
                                        double blurValue) {
    AppError result = AppError::NoError;
    // An empty path, or one ending in a slash such as "/pics/", has no file name and leads to the
    // panel.
    const bool named = !QFileInfo(QString::fromStdString(defaultPath)).fileName().isEmpty();
    if (loadImage && named) {
        accessPath = defaultPath;
        if (cropCanvas->LoadImage(defaultPath) != AppError::NoError) {
            // The dialog still opens, empty, so the user can choose another
            // picture or confirm without one.
            AppUtil::messageBox("MsgFileIsInvalidOrCorrupted", "OK", "");
            return AppError::NoError;
        }
        // restoreCrop needs the loaded image and compares accessPath with defaultPath, so both
        // must be set by now. It also has to come before showLoadedPicture, which resets the
        // corner rects.
        restoreCrop(defaultPath, defaultCrop, true);
        showLoadedPicture();
    } else {
        result = SelectImageDialog(parent, defaultPath, defaultCrop);
    }
    {
        // Without the blocker setValue would run Slider_ValueChanged and blur the picture once
        // more than needed. The block ends with this scope, so the user's own moves are reported.
        const QSignalBlocker quiet(blurSlider);
        // Infinity and NaN become 0, as clamp would let a NaN through to the rounding. Otherwise
        // 37.6 gives 38 and 250 gives 100.
        const double limited = std::isfinite(blurValue) ? std::clamp(blurValue, 0.0, 100.0) : 0.0;
        blurSlider->setValue(static_cast<int>(std::lround(limited)));
    }
    // Read back from the slider, so the field holds the rounded value that Slider_ValueChanged
    // compares with.
    blur = blurSlider->value();
    showBlurValue();
    imageCanvas->setImage(GetBlurImage());
    // Registers once, however often SelectImage is called on the same dialog.
    if (listensForUnplug_ && !unplugObserver_) {
        unplugObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
            std::string(AppParam::PLUGINOFF_CLOSE_DIALOG),
            [this](const std::string&, const platform::UserInfo&) {
                pluginOffWindowCloseNotification();
            });
    }
    return result;
}

// Returns UiCancel when the user backs out, the load error when the file cannot be used, and
// NoError otherwise. accessPath changes only after a successful load.
AppError DialogImageSelect::SelectImageDialog(QWidget* parent, const std::string& defaultPath,
                                              const QRectF& defaultCrop) {
    // A click queued behind the one that opened the panel finds it up.
    if (runningPanel_ != nullptr) {
        return AppError::UiCancel;
    }
    std::unique_ptr<platform::FilePanel> ownPanel;
    platform::FilePanel* panel = openPanel.get();
    if (panel == nullptr) {
        ownPanel = platform::FilePanel::create();
        panel = ownPanel.get();
    }
    platform::FilePanel::Request request;
    request.kind = platform::FilePanel::Kind::OpenFile;
    request.directory = panelStart(defaultPath);
    request.nameFilters = pictureFilters();
    // Set only while run is active, so that pluginOffWindowCloseNotification can reach the panel.
    // It is cleared before ownPanel goes out of scope and would leave it dangling.
    runningPanel_ = panel;
    const platform::FilePanel::Result chosen = panel->run(parent, request);
    runningPanel_ = nullptr;

    if (!chosen.confirmed) {
        return AppError::UiCancel;
    }
    // A confirmed panel without a path leaves the current picture in place.
    if (chosen.path.isEmpty()) {
        return AppError::NoError;
    }
    const std::string path = chosen.path.toStdString();
    const AppError loaded = cropCanvas->LoadImage(path);
    if (loaded != AppError::NoError) {
        // Told as a stored picture that no longer loads is told, so that a
        // choice that cannot be used never passes in silence.
        AppUtil::messageBox("MsgFileIsInvalidOrCorrupted", "OK", "");
        return loaded;
    }
    accessPath = path;
    // The crop comes back only if the user picked the same file again; its ratio is not checked
    // here.
    restoreCrop(defaultPath, defaultCrop, false);
    showLoadedPicture();
    return AppError::NoError;
}

// Leaves the canvas's own crop in place unless the stored one has an area, belongs to the loaded
// file and passes the checks below.
void DialogImageSelect::restoreCrop(const std::string& defaultPath, const QRectF& defaultCrop,
                                    bool checkRatio) {
    if (defaultCrop.width() == 0.0 || defaultCrop.height() == 0.0 || accessPath != defaultPath ||
        !cropCanvas->image) {
        return;
    }
    // The stored crop is in canvas points; it is only checked for being
    // plausible against the picture's pixel size.
    const QRectF pixels(QPointF(), QSizeF(cropCanvas->image->size()));
    // For an 800 by 600 picture, a 400 by 300 crop at (100, 50) passes, while one at (500, 0)
    // reaches 900 and is dropped.
    if (!pixels.contains(defaultCrop)) {
        return;
    }
    const double ax = cropCanvas->aspectX;
    const double ay = cropCanvas->aspectY;
    // A zero aspect turns the check off. For 16:9, about 1.78, a crop of 320 by 180 passes and one
    // of 300 by 200, ratio 1.5, does not. The negated comparison also refuses a NaN ratio.
    if (checkRatio && ax != 0.0 && ay != 0.0 &&
        !(std::abs(defaultCrop.width() / defaultCrop.height() - ax / ay) < 0.1)) {
        return;
    }
    cropCanvas->imageCrop = defaultCrop;
}

// Shows the picture without blur; SelectImage and selectButton_Click follow it with GetBlurImage.
// The frame is copied from the crop canvas, so the image is drawn where the crop is measured.
void DialogImageSelect::showLoadedPicture() {
    imagePath->setStringValue(QString::fromStdString(accessPath.value_or(std::string())));
    imageCanvas->drawFrame = cropCanvas->limitRect;
    imageCanvas->setImage(cropCanvas->image);
    cropCanvas->resetCornerRects();
    cropCanvas->update();
}

void DialogImageSelect::showBlurValue() {
    // blur starts at -1, and converting a negative double to unsigned is undefined, hence the
    // lower limit of 0.
    blurDisp->setStringValue(QString::number(static_cast<unsigned>(std::max(0.0, blur))) + "%");
}

// Starts from the unblurred picture each time, so moving the slider back and forth does not add
// blur on blur. Gives nothing when no picture is loaded, and the picture itself when blur is 0 or
// still -1.
std::optional<QImage> DialogImageSelect::GetBlurImage() const {
    if (!cropCanvas->image) {
        return std::nullopt;
    }
    if (!(blur > 0.0)) {
        return cropCanvas->image;
    }
    return platform::GaussianBlur::apply(*cropCanvas->image, blur);
}

// Blurs the whole picture before cropping, so pixels at the edge of the crop blend with their real
// neighbours outside it. Having no picture, or a crop that cannot be cut, is reported as
// FileWrite.
AppError DialogImageSelect::SaveClipImage(const std::string& savePath) const {
    const std::optional<QImage> source = GetBlurImage();
    if (!source) {
        return AppError::FileWrite;
    }
    const QRectF crop = cropCanvas->GetCrop();
    std::optional<QImage> result = source;
    // A null crop means the whole picture is saved.
    if (!crop.isNull()) {
        result = platform::ImageCrop::apply(*source, crop);
        if (!result) {
            return AppError::FileWrite;
        }
    }
    // The PNG is encoded in memory first, so a failed encoding never reaches the file at savePath.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    std::string error;
    if (!result->save(&buffer, "PNG") ||
        !platform::AtomicFile::write(savePath, std::string_view(bytes.constData(), bytes.size()),
                                     error)) {
        KALVERO_LOG_INFO("Error: picture not written to " + savePath + ": " + error);
        return AppError::FileWrite;
    }
    return AppError::NoError;
}

// Empties both canvases, and the crop along with the picture. accessPath stays, so the next file
// choice starts at the previous picture.
void DialogImageSelect::clearButton_Click() {
    imagePath->setStringValue(QString());
    imageCanvas->setImage(std::nullopt);
    cropCanvas->image.reset();
    cropCanvas->limitRect = QRectF();
    cropCanvas->imageCrop = QRectF();
    cropCanvas->resetCornerRects();
    cropCanvas->update();
}

void DialogImageSelect::selectButton_Click() {
    // The empty crop makes restoreCrop return at once, so a picture picked here does not take over
    // a stored crop. The result is not needed: after a cancel the line below just redraws the
    // current picture.
    SelectImageDialog(window(), accessPath.value_or(std::string()), QRectF());
    imageCanvas->setImage(GetBlurImage());
}

void DialogImageSelect::Slider_ValueChanged() {
    const double value = blurSlider->value();
    // An unchanged value ends here, which saves a blur pass over the whole picture.
    if (value == blur) {
        return;
    }
    blur = value;
    showBlurValue();
    imageCanvas->setImage(GetBlurImage());
}

// Only ends the window with 1; cancel and the close button end it with 0. Nothing is written to
// disk here.
void DialogImageSelect::button_ok_Click() {
    endModal(1);
}

void DialogImageSelect::button_cancel_Click() {
    endModal(0);
}

// The object can outlive its window while the opener reads the fields, so listening ends here as
// well as in the destructor.
void DialogImageSelect::windowWillClose() {
    ThemedDialog::windowWillClose();
    stopListening();
}

// The panel runs on top of the dialog, inside SelectImageDialog, so it is closed first; the base
// class then handles the dialog itself.
void DialogImageSelect::pluginOffWindowCloseNotification() {
    if (runningPanel_ != nullptr && runningPanel_->isVisible()) {
        runningPanel_->close();
    }
    ThemedDialog::pluginOffWindowCloseNotification();
}

// Clearing the id makes a second call do nothing, which matters because both closing and
// destruction come through here.
void DialogImageSelect::stopListening() {
    if (unplugObserver_) {
        platform::NotificationCenter::defaultCenter().removeObserver(*unplugObserver_);
        unplugObserver_.reset();
    }
}

}  // namespace kalvero
