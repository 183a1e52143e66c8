/*
 * Builds a fixed-size preview window around one picture area and lets the user change what it
 * shows and export it. The constructor creates all views, fills in their texts and then sets the
 * first check states; openFromMainWindow draws once before the window runs. After that, the option
 * handlers settle their check marks and call createPreviewImage, which copies the marks into
 * AppParam's preview flags and only then asks the sources for the keyboard picture, the ranking
 * and the APC counts. The flags and the preview mode are shared state in AppParam. Close and
 * Cancel end the run with 0, a finished export with 1.
 */
#include "q3app/Dialog/DialogPreview.h"

#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <utility>

#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/WindowOutline.h"
#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTCheckBoxCell.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/ui/FilePanel.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"
#include "q3app/Dialog/PreviewExport.h"

namespace kalvero {
namespace {

constexpr int kPreviewWidth = 960;
constexpr int kPreviewHeight = 760;
constexpr int kPreviewMargin = 20;
constexpr int kHeaderHeight = 56;
// 920 wide and 560 high, so it ends at y = 630 and leaves 14 pixels before the option row at
// kOptionTop. Its children are placed relative to its own corner, not to the window's.
constexpr QRect kArea(kPreviewMargin, 70, kPreviewWidth - 2 * kPreviewMargin, 560);
constexpr QSize kSummary(860, 140);
constexpr int kSummaryBottom = 13;
constexpr int kPreviewRowHeight = 22;
constexpr int kOptionTop = 644;
constexpr int kPreviewButtonWidth = 130;
constexpr int kPreviewButtonHeight = 32;

// Fills one value into a localized text. A text without the mark comes back unchanged, and one
// that holds it twice gets the value in both places.
QString localizedFormat(const std::string& key, const std::string& value) {
    // The texts hold the value's place as "%@".
    QString format = Theme::localized(key);
    return format.replace("%@", QString::fromStdString(value));
}

ZTTextField* makeLabel(QWidget* parent, const QRect& frame, int size = 12) {
    auto* label = platform::makeChild<ZTTextField>(parent);
    label->setGeometry(frame);
    label->setFont(platform::UiFont::system(size));
    return label;
}

// Fits a picture into its label without distorting it. A missing or null image leaves the label as
// it was, so callers may pass an optional straight from a lookup without testing it. The label
// needs its geometry first, because its size decides the scale.
void setPicture(QLabel* label, const std::optional<QImage>& image) {
    if (image && !image->isNull()) {
        // Scaled in device pixels, so a picture drawn at a higher pixel ratio
        // keeps its sharpness.
        const double ratio = image->devicePixelRatio();
        QImage scaled =
            image->scaled(label->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // For a 64 by 64 label and ratio 2 the image is scaled to at most 128 by 128 pixels;
        // marking it with ratio 2 makes it cover 64 by 64 again instead of overflowing the label.
        scaled.setDevicePixelRatio(ratio);
        label->setPixmap(QPixmap::fromImage(scaled));
    }
}

}  // namespace

// The three build steps depend on their order: applyTexts and setFirstStates write to widgets that
// only exist after buildLayout. The mode goes to AppParam first and stays there until
// openFromMainWindow has run the dialog, so it should be opened that way.
DialogPreview::DialogPreview(AppParam::PreviewMode previewMode, Sources sources)
    : ThemedDialog(QSize(kPreviewWidth, kPreviewHeight)),
      mode_(previewMode),
      sources_(std::move(sources)) {
    AppParam::previewMode = previewMode;
    buildLayout();
    applyTexts();
    setFirstStates();
}

void DialogPreview::openFromMainWindow() {
    // Drawn before the run, so the window already shows a filled picture when it appears.
    createPreviewImage();
    runFromMainWindow(true);
    AppParam::previewMode = AppParam::PreviewMode::None;
}

// Creates the widgets from the outside in. The header comes before the two summary panels because
// they copy its background colour, and previewImageView comes before everything that is placed on
// it.
void DialogPreview::buildLayout() {
    // The window owns every view below.
    auto* body = platform::makeChild<ZTBackgroundView>(
        window(), QRect(0, 0, kPreviewWidth, kPreviewHeight), roundCorner::all, false);
    body->layer().cornerRadius = 10.0;
    body->isMoveWindow = false;
    WindowOutline::drawnBy(*body);
    headerView = platform::makeChild<ZTBackgroundView>(
        body, QRect(0, 0, kPreviewWidth, kHeaderHeight), roundCorner::top, false);
    headerView->layer().backgroundColor = platform::toQColor(
        Theme::isDark() ? AppParam::PreviewHeadColorDark : AppParam::PreviewHeadColorLight);
    headerView->layer().cornerRadius = 10.0;
    titleLabel = makeLabel(headerView, QRect(24, 13, 400, 30), 16);
    closeButton = platform::makeChild<ZTIconButton>(body);
    closeButton->setGeometry(kPreviewWidth - kPreviewMargin - 24, 16, 24, 24);
    if (const auto close = AppUtil::getImageLightOrDark("icon-close@2x.png")) {
        closeButton->setImage(*close);
    }

    // Everything that belongs to the exported picture is a child of this view. The check boxes and
    // buttons are children of the body instead, which keeps them out of the view handed to the PNG
    // export.
    previewImageView = platform::makeChild<MainView>(body);
    previewImageView->setGeometry(kArea);
    previewUserImageView = platform::makeChild<QLabel>(previewImageView);
    previewUserImageView->setGeometry(20, 16, 64, 64);
    // The user's own picture if there is one, otherwise the stock picture for the current theme.
    setPicture(previewUserImageView, AppUtil::getUserImage()
                                         ? AppUtil::getUserImage()
                                         : AppUtil::getImageLightOrDark("user-photo-copy@2x.png"));
    previewUserNameLabel = makeLabel(previewImageView, QRect(100, 16, 620, 30), 16);
    previewDeviceName = makeLabel(previewImageView, QRect(100, 50, 620, 24), 13);
    previewLogoImage = platform::makeChild<QLabel>(previewImageView);
    previewLogoImage->setGeometry(kArea.width() - 180, 24, 160, 40);
    setPicture(previewLogoImage, AppUtil::getImageLightOrDark("app-name@2x.png"));
    previewKeyboardImageView = platform::makeChild<QLabel>(previewImageView);
    // The height is what remains between the name rows and the summary: 560 - 92 - 140 - 13 - 8 =
    // 307. It ends at y = 399, 8 pixels above the summary panel, which starts at 407.
    previewKeyboardImageView->setGeometry(
        20, 92, kArea.width() - 40, kArea.height() - 92 - kSummary.height() - kSummaryBottom - 8);
    previewKeyboardImageView->setAlignment(Qt::AlignCenter);

    // Both panels are built whatever the mode is. The update methods fill the labels of both
    // without asking for the mode, so leaving one out would give them null pointers.
    buildHeatmapPanel();
    buildApcPanel();
    ZTBackgroundView* summary =
        mode_ == AppParam::PreviewMode::Heatmap ? heatmapDrawView : apcDrawView;
    (summary == heatmapDrawView ? apcDrawView : heatmapDrawView)->hide();
    // The panels are created at the area's corner; the visible one is centred here at x = (920 -
    // 860) / 2 = 30 and y = 560 - 13 - 140 = 407.
    summary->move((kArea.width() - kSummary.width()) / 2,
                  kArea.height() - kSummaryBottom - kSummary.height());

    const auto check = [body](const QRect& frame) {
        auto* box = platform::makeChild<ZTCheckBox>(body);
        box->setGeometry(frame);
        return box;
    };
    // The two layer buttons are checkable but share no exclusive group. The push handlers keep at
    // most one of them checked.
    const auto layerButton = [body](const QRect& frame) {
        auto* button = platform::makeChild<ZTPanelButton>(body);
        button->setGeometry(frame);
        button->setCheckable(true);
        return button;
    };
    keyColorCheckBox = check(QRect(kPreviewMargin, kOptionTop, 150, 24));
    mapCheckBox = check(QRect(190, kOptionTop, 110, 24));
    mapNormalCheckBox = layerButton(QRect(300, kOptionTop, 80, 24));
    mapSeparetor = platform::makeChild<QLabel>(body);
    mapSeparetor->setGeometry(384, kOptionTop, 4, 24);
    setPicture(mapSeparetor, AppUtil::getImageLightOrDark("seaparator@2x.png"));
    mapFnCheckBox = layerButton(QRect(392, kOptionTop, 80, 24));
    pictureLabel = makeLabel(body, QRect(510, kOptionTop, 90, 24), 13);
    picturePanelCheckBox = check(QRect(600, kOptionTop, 150, 24));
    pictureBackgroundCheckBox = check(QRect(760, kOptionTop, 180, 24));

    const int buttonTop = kPreviewHeight - kPreviewMargin - kPreviewButtonHeight;
    // Counts places from the right edge, starting at 1. Place 1 gives x = 940 - 138 + 8 = 810 and
    // ends at 940, on the margin; place 2 gives x = 672 and ends at 802, which leaves the gap of
    // 8.
    const auto button = [body, buttonTop](int fromRight) {
        auto* pushButton = platform::makeChild<ZTButton>(body);
        pushButton->setGeometry(
            kPreviewWidth - kPreviewMargin - fromRight * (kPreviewButtonWidth + 8) + 8, buttonTop,
            kPreviewButtonWidth, kPreviewButtonHeight);
        return pushButton;
    };
    exportButton = button(1);
    exportCSVButton = button(2);
    cancelButton = button(3);

    // Connects to clicked, which setChecked does not send. The handlers and setFirstStates can
    // therefore change check marks without starting another handler.
    const auto on = [this](QAbstractButton* sender, void (DialogPreview::*handler)()) {
        QObject::connect(sender, &QAbstractButton::clicked, this,
                         [this, handler] { (this->*handler)(); });
    };
    on(keyColorCheckBox, &DialogPreview::pushKeyColorCheckBox);
    on(mapCheckBox, &DialogPreview::pushKeyMapCheckBox);
    on(mapNormalCheckBox, &DialogPreview::pushMapNormalCheckBox);
    on(mapFnCheckBox, &DialogPreview::pushMapFnCheckBox);
    on(picturePanelCheckBox, &DialogPreview::pushPicturePanelCheckBox);
    on(pictureBackgroundCheckBox, &DialogPreview::pushPictureBackgroundCheckBox);
    on(closeButton, &DialogPreview::pushClose);
    on(cancelButton, &DialogPreview::pushCancelButton);
    on(exportButton, &DialogPreview::pushExportButton);
    on(exportCSVButton, &DialogPreview::pushExportCSVButton);
    setKeyButtons(nullptr, cancelButton);
}

// Lays out the colour scale, the total and eleven ranking rows in three groups side by side. It
// reads the header's colour, so it must run after the header exists.
void DialogPreview::buildHeatmapPanel() {
    heatmapDrawView = platform::makeChild<ZTBackgroundView>(
        previewImageView, QRect(QPoint(), kSummary), roundCorner::all, false);
    heatmapDrawView->layer().backgroundColor = headerView->layer().backgroundColor;
    heatmapDrawView->layer().cornerRadius = 8.0;
    heatmapDrawView->isMoveWindow = false;
    makeLabel(heatmapDrawView, QRect(12, 6, 60, 22), 11)
        ->setStringValue(Theme::localized("PreviewHigh"));
    makeLabel(heatmapDrawView, QRect(12, 112, 60, 22), 11)
        ->setStringValue(Theme::localized("PreviewLow"));
    // The gradient runs downwards from red to blue, matching the high label above it and the low
    // label below it.
    auto* legend = platform::makeChild<QLabel>(heatmapDrawView);
    legend->setGeometry(16, 30, 14, 80);
    legend->setStyleSheet(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ed1c24, "
        "stop:0.5 #00c000, stop:1 #0030ff);");
    makeLabel(heatmapDrawView, QRect(44, 34, 120, 22))
        ->setStringValue(Theme::localized("PreviewTotalKeyStroke"));
    previewHeatmapKeyStrokeCountLabel = makeLabel(heatmapDrawView, QRect(44, 60, 120, 30), 18);
    // Offset and width of each column inside a group. The last one ends at 172 + 54 = 226, which
    // fits the step of 230 between groups.
    const int columns[4][2] = {{0, 36}, {38, 80}, {120, 50}, {172, 54}};
    const char* headers[4] = {"PreviewRank", "PreviewKey", "PreviewKeyFn", "PreviewStrokes"};
    // Each start is the sum of the sizes before it: rows 0 to 2, 3 to 6 and 7 to 10. Change both
    // arrays together, and keep the total equal to the rows that rankLabels holds, or some labels
    // stay null.
    const int groupStarts[3] = {0, 3, 7};
    const int groupSizes[3] = {3, 4, 4};
    for (int group = 0; group < 3; ++group) {
        const int left = 170 + group * 230;
        for (int c = 0; c < 4; ++c) {
            makeLabel(heatmapDrawView,
                      QRect(left + columns[c][0], 8, columns[c][1], kPreviewRowHeight), 11)
                ->setStringValue(Theme::localized(headers[c]));
        }
        for (int r = 0; r < groupSizes[group]; ++r) {
            const int row = groupStarts[group] + r;
            for (int c = 0; c < 4; ++c) {
                // The row index runs on across the groups, so r = 1 in the second group fills
                // rankLabels[4]. The column order is the one updateHeatmapRanking writes in.
                rankLabels[row][c] = makeLabel(
                    heatmapDrawView, QRect(left + columns[c][0], 32 + r * (kPreviewRowHeight + 2),
                                           columns[c][1], kPreviewRowHeight));
            }
        }
    }
}

// Four columns, one per level, 210 pixels apart. Entries 0 and 2 of each level are the count and
// the percentage that updateApcCount fills; entry 1 is a fixed word and gets its text only here.
void DialogPreview::buildApcPanel() {
    apcDrawView = platform::makeChild<ZTBackgroundView>(previewImageView, QRect(QPoint(), kSummary),
                                                        roundCorner::all, false);
    apcDrawView->layer().backgroundColor = headerView->layer().backgroundColor;
    apcDrawView->layer().cornerRadius = 8.0;
    apcDrawView->isMoveWindow = false;
    const platform::Color colours[4] = {
        AppParam::ColorLabelApcLevel1, AppParam::ColorLabelApcLevel2, AppParam::ColorLabelApcLevel3,
        AppParam::ColorLabelApcLevel4};
    const char* const names[4] = {"ApcLevel1", "ApcLevel2", "ApcLevel3", "ApcLevel4"};
    for (int level = 0; level < 4; ++level) {
        const int left = 30 + level * 210;
        auto* name = platform::makeChild<QLabel>(apcDrawView);
        name->setGeometry(left, 20, 180, 24);
        name->setFont(platform::UiFont::system(15));
        name->setText(Theme::localized(names[level]));
        // A QLabel draws its text in the palette's WindowText colour, so changing that one role
        // colours the level's name and leaves the rest of the palette alone.
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, platform::toQColor(colours[level]));
        name->setPalette(palette);
        apcLabels[level][0] = makeLabel(apcDrawView, QRect(left, 56, 80, 40), 28);
        apcLabels[level][1] = makeLabel(apcDrawView, QRect(left + 84, 70, 60, 22), 13);
        apcLabels[level][1]->setStringValue(Theme::localized("PreviewKeys"));
        apcLabels[level][2] = makeLabel(apcDrawView, QRect(left, 100, 100, 26), 16);
    }
}

void DialogPreview::applyTexts() {
    titleLabel->setStringValue(Theme::localized("PreviewImagePreview"));
    keyColorCheckBox->setText(Theme::localized("PreviewKeyColor"));
    mapCheckBox->setText(Theme::localized("PreviewMap"));
    mapNormalCheckBox->setText(Theme::localized("PreviewNormal"));
    mapFnCheckBox->setText(Theme::localized("PreviewFn"));
    pictureLabel->setStringValue(Theme::localized("PreviewPicture"));
    picturePanelCheckBox->setText(Theme::localized("PreviewPanel"));
    pictureBackgroundCheckBox->setText(Theme::localized("PreviewBackground"));
    cancelButton->setText(Theme::localized("Cancel"));
    exportButton->setText(Theme::localized("PreviewExport"));
    exportCSVButton->setText(Theme::localized("PreviewCSVExport"));
}

// Takes the first marks from the main window's current display settings and from which pictures
// exist. It sends no clicks, so nothing is drawn until createPreviewImage is called.
void DialogPreview::setFirstStates() {
    keyColorCheckBox->setChecked(true);
    mapCheckBox->setChecked(AppParam::keymapDispMode == KeymapMode::Remap);
    // Remembers the layer even while the map is off. If the main window shows no remapping but its
    // side is Function, both layer buttons start unchecked, and ticking the map box later selects
    // Fn.
    selectMapButtonNormal = AppParam::keymapDispSide == KeymapSide::Normal;
    mapNormalCheckBox->setChecked(mapCheckBox->isChecked() && selectMapButtonNormal);
    mapFnCheckBox->setChecked(mapCheckBox->isChecked() && !selectMapButtonNormal);
    // Turns an option off for good when it has no picture to show. The grey flag is set on the box
    // and on its cell, if it has one.
    const auto greyOut = [](ZTCheckBox* box) {
        box->setChecked(false);
        box->setEnabled(false);
        box->changeTextColorGrayout = true;
        if (ZTCheckBoxCell* cell = box->checkBoxCell()) {
            cell->changeTextColorGrayout = true;
        }
    };
    // Three cases: a keyboard without a custom panel hides the box, and the background box moves
    // from x = 760 into its place at 600; a panel with a picture follows the stored switch; a
    // panel without one is greyed out. The hidden box is unchecked as well, because
    // updateKeyboardImage still reads it.
    if (!AppParam::KeyboardTopPanelCustomSupport) {
        picturePanelCheckBox->setChecked(false);
        picturePanelCheckBox->hide();
        pictureBackgroundCheckBox->move(picturePanelCheckBox->pos());
    } else if (AppUtil::getKeyboardPanelImage()) {
        picturePanelCheckBox->setChecked(AppParam::KeyboardWallpaperSwitch);
    } else {
        greyOut(picturePanelCheckBox);
    }
    if (AppUtil::getAppBackgroundImage()) {
        pictureBackgroundCheckBox->setChecked(true);
    } else {
        greyOut(pictureBackgroundCheckBox);
    }
}

// The single redraw that the opening and all option handlers go through. It rereads every check
// box, so a handler has to settle the marks before calling it.
void DialogPreview::createPreviewImage() {
    previewUserNameLabel->setStringValue(localizedFormat(mode_ == AppParam::PreviewMode::Heatmap
                                                             ? "PreviewHeatMapping"
                                                             : "PreviewUserNameApcSetting",
                                                         AppParam::userName));
    previewDeviceName->setStringValue(
        localizedFormat("PreviewDevice", sources_.deviceName ? sources_.deviceName() : ""));
    // These flags must be written before updateKeyboardImage, since the source draws the keyboard
    // from them. Written later, the picture would lag one click behind.
    AppParam::previewDrawKeyColor = keyColorCheckBox->isChecked();
    AppParam::previewDrawKeyMap = mapCheckBox->isChecked() ? KeymapMode::Remap : KeymapMode::Image;
    // With the map off neither layer button is checked, so the side becomes Function while the map
    // flag says Image.
    AppParam::previewDrawKeyMapSide =
        mapNormalCheckBox->isChecked() ? KeymapSide::Normal : KeymapSide::Function;
    // The background is painted by the view itself, so it needs its own repaint besides the new
    // keyboard picture.
    previewImageView->drawPicture = pictureBackgroundCheckBox->isChecked();
    previewImageView->update();
    updateKeyboardImage();
    updateHeatmapRanking();
    updateApcCount();
}

void DialogPreview::updateKeyboardImage() {
    // No picture leaves the last one in place.
    if (sources_.keyboardPicture) {
        // The tick alone is not enough; a panel picture must also be present at the moment of
        // drawing.
        const bool panelPicture =
            picturePanelCheckBox->isChecked() && AppUtil::getKeyboardPanelImage().has_value();
        setPicture(previewKeyboardImageView,
                   sources_.keyboardPicture(panelPicture, window()->devicePixelRatioF()));
    }
}

// Fetches the ranking and, as a side effect, writes the total into its label. The source returns
// the total through the reference, apart from the list. Without a source the list is empty and the
// label shows 0.
std::vector<DialogPreview::RankEntry> DialogPreview::makeKeyRankEntry() {
    std::uint64_t total = 0;
    std::vector<RankEntry> list =
        sources_.ranking ? sources_.ranking(total) : std::vector<RankEntry>{};
    previewHeatmapKeyStrokeCountLabel->setStringValue(
        QLocale().toString(static_cast<qulonglong>(total)));
    return list;
}

// Each row's position in the result is used directly as an index into rankLabels, so rankingRows
// must not return more rows than the labels built in buildHeatmapPanel.
void DialogPreview::updateHeatmapRanking() {
    const auto rows = PreviewSummary::rankingRows(makeKeyRankEntry());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string* texts[4] = {&rows[i].rank, &rows[i].key, &rows[i].fn, &rows[i].strokes};
        for (int c = 0; c < 4; ++c) {
            rankLabels[i][c]->setStringValue(QString::fromStdString(*texts[c]));
        }
    }
}

// The counts come from the connected keyboard itself, not from the sources. With no device, or one
// of another type, the labels keep their last texts.
void DialogPreview::updateApcCount() {
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    if (!keyboard) {
        return;
    }
    const PreviewSummary::ApcCounts counts = PreviewSummary::apcCounts(*keyboard);
    for (int level = 0; level < 4; ++level) {
        apcLabels[level][0]->setStringValue(QString::number(counts.levels[level]));
        apcLabels[level][2]->setStringValue(QString::number(counts.percent(level)) + "%");
    }
}

void DialogPreview::pushKeyColorCheckBox() {
    createPreviewImage();
}

// Switching the map off clears both layer buttons but keeps selectMapButtonNormal, so switching it
// on again restores the layer: Fn, off, on gives Fn again.
void DialogPreview::pushKeyMapCheckBox() {
    const bool on = mapCheckBox->isChecked();
    mapNormalCheckBox->setChecked(on && selectMapButtonNormal);
    mapFnCheckBox->setChecked(on && !selectMapButtonNormal);
    createPreviewImage();
}

void DialogPreview::pushMapNormalCheckBox() {
    selectMapButtonNormal = true;
    // A click on a checkable button flips it before this handler runs, so clicking the layer that
    // is already chosen would uncheck it. Setting the mark again keeps it chosen.
    mapNormalCheckBox->setChecked(true);
    mapFnCheckBox->setChecked(false);
    // Choosing a layer also turns the map on, since a layer has no meaning without it.
    mapCheckBox->setChecked(true);
    createPreviewImage();
}

void DialogPreview::pushMapFnCheckBox() {
    selectMapButtonNormal = false;
    mapNormalCheckBox->setChecked(false);
    mapFnCheckBox->setChecked(true);
    // Same rule as for the normal layer: the map is switched on along with the choice.
    mapCheckBox->setChecked(true);
    createPreviewImage();
}

void DialogPreview::pushPicturePanelCheckBox() {
    createPreviewImage();
}

void DialogPreview::pushPictureBackgroundCheckBox() {
    createPreviewImage();
}

void DialogPreview::pushClose() {
    endModal(0);
}

void DialogPreview::pushCancelButton() {
    endModal(0);
}

// An empty optional means the user cancelled. A confirmed panel can still give an empty path,
// which both exports take as nothing to write.
std::optional<std::string> DialogPreview::askWhereToSave(const std::string& storedPath,
                                                         const QString& suffix) {
    const auto panel = platform::FilePanel::create();
    const platform::FilePanel::Result chosen =
        panel->run(window(), PreviewExport::savePanelRequest(storedPath, suffix));
    if (!chosen.confirmed) {
        return std::nullopt;
    }
    return chosen.path.toStdString();
}

// Shared end of both exports. The message comes before endModal, so it appears while the dialog is
// still open.
void DialogPreview::finishExport(bool written) {
    if (!written) {
        AppUtil::messageBox("CanNotWriteToThisFolder", "OK", "");
    }
    endModal(1);
}

// Exports the picture area as it stands. Cancelling the save panel returns to the open dialog and
// leaves the remembered path alone.
void DialogPreview::pushExportButton() {
    const auto path = askWhereToSave(AppParam::outputImagePath, "png");
    if (!path) {
        return;
    }
    bool written = true;
    if (!path->empty()) {
        const double ratio = window()->devicePixelRatioF();
        if (const auto png = PreviewExport::pngOf(*previewImageView, ratio)) {
            // The path is remembered only once the PNG data exists; it is then offered as the
            // stored path in the next save panel.
            AppParam::outputImagePath = *path;
            written = PreviewExport::write(*path, *png, "Error: export file: ");
        }
    }
    finishExport(written);
}

void DialogPreview::pushExportCSVButton() {
    // Taken before the save panel opens, so the file holds the counts from the moment the button
    // was pressed, however long the user takes to choose a path.
    const std::vector<RankEntry> list = makeKeyRankEntry();
    const auto path = askWhereToSave(AppParam::outputPreviewCSVPath, "csv");
    if (!path) {
        return;
    }
    bool written = true;
    if (!path->empty()) {
        AppParam::outputPreviewCSVPath = *path;
        const std::string text = PreviewExport::csvText(list);
        // The text is passed on byte for byte, without any change of encoding.
        written = PreviewExport::write(*path, QByteArray::fromStdString(text),
                                       "Error: failed to export CSV file: ");
    }
    finishExport(written);
}

}  // namespace kalvero
