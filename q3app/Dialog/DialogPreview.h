#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Utility/AppParam.h"
#include "q3app/Dialog/PreviewSummary.h"

class QLabel;

namespace kalvero {

class MainView;
class ZTBackgroundView;
class ZTButton;
class ZTCheckBox;
class ZTIconButton;
class ZTPanelButton;
class ZTTextField;

// The preview: a presentation picture of the connected keyboard with the
// user's name and picture, the device's name and, under the keyboard, the APC
// levels (mode 1) or the key-press ranking (mode 2). Check boxes choose what
// the keys show; two buttons export the area as PNG and the ranking as CSV.
class DialogPreview : public ThemedDialog {
  public:
    // One row of the heat-map ranking.
    struct RankEntry {
        std::uint64_t Count = 0;
        std::int64_t Rank = 0;
        std::string KeyName;
        std::string KeyNameFn;
        std::string CountText;
    };

    // Where the dialog takes what the main window's parts provide: the
    // keyboard picture drawn with the preview's flags (with the user's panel
    // picture when asked, at the given pixel ratio), the ranking of the shown
    // keymap surface (with the total of every counter), and the device name
    // the main window shows.
    struct Sources {
        std::function<std::optional<QImage>(bool panelPicture, double pixelRatio)> keyboardPicture;
        std::function<std::vector<RankEntry>(std::uint64_t& total)> ranking;
        std::function<std::string()> deviceName;
    };

    DialogPreview(AppParam::PreviewMode previewMode, Sources sources);

    // The panels' preview buttons: builds the picture, runs the dialog over
    // the masked main window and closes it; the preview mode is 0 again after.
    void openFromMainWindow();

    void createPreviewImage();
    std::vector<RankEntry> makeKeyRankEntry();

    void pushKeyColorCheckBox();
    void pushKeyMapCheckBox();
    void pushMapNormalCheckBox();
    void pushMapFnCheckBox();
    void pushPicturePanelCheckBox();
    void pushPictureBackgroundCheckBox();
    void pushClose();
    void pushCancelButton();
    void pushExportButton();
    void pushExportCSVButton();

    // Children of window(), valid while the window exists.
    ZTBackgroundView* headerView = nullptr;
    ZTTextField* titleLabel = nullptr;
    ZTIconButton* closeButton = nullptr;
    MainView* previewImageView = nullptr;
    QLabel* previewKeyboardImageView = nullptr;
    QLabel* previewUserImageView = nullptr;
    ZTTextField* previewUserNameLabel = nullptr;
    ZTTextField* previewDeviceName = nullptr;
    QLabel* previewLogoImage = nullptr;
    ZTCheckBox* keyColorCheckBox = nullptr;
    ZTCheckBox* mapCheckBox = nullptr;
    ZTPanelButton* mapNormalCheckBox = nullptr;
    QLabel* mapSeparetor = nullptr;
    ZTPanelButton* mapFnCheckBox = nullptr;
    ZTTextField* pictureLabel = nullptr;
    ZTCheckBox* picturePanelCheckBox = nullptr;
    ZTCheckBox* pictureBackgroundCheckBox = nullptr;
    ZTButton* cancelButton = nullptr;
    ZTButton* exportButton = nullptr;
    ZTButton* exportCSVButton = nullptr;
    ZTBackgroundView* heatmapDrawView = nullptr;
    ZTBackgroundView* apcDrawView = nullptr;
    ZTTextField* previewHeatmapKeyStrokeCountLabel = nullptr;
    // Rows 1 to 11 of the ranking: rank, key, Fn and strokes.
    std::array<std::array<ZTTextField*, 4>, PreviewSummary::kRows> rankLabels{};
    // Per level 1 to 4: count, keys and percent.
    std::array<std::array<ZTTextField*, 3>, 4> apcLabels{};

    bool selectMapButtonNormal = false;

  private:
    void buildLayout();
    void buildHeatmapPanel();
    void buildApcPanel();
    void applyTexts();
    void setFirstStates();
    void updateKeyboardImage();
    void updateHeatmapRanking();
    void updateApcCount();
    // Runs the save panel for `storedPath`'s kind; the chosen path, or none
    // when cancelled (the dialog then stays open).
    std::optional<std::string> askWhereToSave(const std::string& storedPath, const QString& suffix);
    void finishExport(bool written);

    AppParam::PreviewMode mode_;
    Sources sources_;
};

}  // namespace kalvero
