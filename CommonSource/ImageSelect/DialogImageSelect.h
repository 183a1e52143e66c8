#pragma once

#include <QImage>
#include <QRectF>
#include <memory>
#include <optional>
#include <string>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Utility/AppError.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/FilePanel.h"

class QWidget;

namespace kalvero {

class EditImageView;
class ImageCropCanvas;
class ZTBackgroundView;
class ZTButton;
class ZTIconButton;
class ZTSlider;
class ZTTextField;

// The picture dialog: the user picks a picture file, chooses the part to keep
// on the crop canvas, optionally blurs it and confirms. The opener passes the
// previous choice in, runs the window, reads the results from the fields and
// lets the dialog write the picture as PNG where the opener says.
class DialogImageSelect : public ThemedDialog {
  public:
    // What differs between the programs that carry the dialog.
    struct Variant {
        std::string okKey = "SettingsSave";
        // Closes with 0 when the keyboard is unplugged.
        bool listensForUnplug = true;
        // Keeps one open panel for every file choice; else each choice makes
        // a new one.
        bool keepsOpenPanel = true;
    };
    static Variant configurationApplication() { return Variant{}; }
    static Variant hub() {
        return Variant{
            .okKey = "RerirezSaveButton", .listensForUnplug = false, .keepsOpenPanel = false};
    }

    DialogImageSelect(double aspectX, double aspectY, bool supportBlur,
                      Variant variant = configurationApplication());
    ~DialogImageSelect() override;

    AppError SelectImage(QWidget* parent, const std::string& defaultPath, const QRectF& defaultCrop,
                         bool loadImage, double blurValue);
    AppError SelectImageDialog(QWidget* parent, const std::string& defaultPath,
                               const QRectF& defaultCrop);
    std::optional<QImage> GetBlurImage() const;
    AppError SaveClipImage(const std::string& savePath) const;

    void clearButton_Click();
    void selectButton_Click();
    void Slider_ValueChanged();
    void button_ok_Click();
    void button_cancel_Click();

    // Children of window(), valid while the window exists.
    ZTBackgroundView* baseView = nullptr;
    ZTTextField* titleLabel = nullptr;
    ZTIconButton* button_close = nullptr;
    QWidget* gridImage = nullptr;
    QWidget* canvasBase = nullptr;
    EditImageView* imageCanvas = nullptr;
    ImageCropCanvas* cropCanvas = nullptr;
    ZTButton* clearButton = nullptr;
    ZTTextField* imagePath = nullptr;
    ZTButton* selectButton = nullptr;
    QWidget* gridBlue = nullptr;
    ZTTextField* blurTitle = nullptr;
    ZTTextField* blurDisp = nullptr;
    ZTSlider* blurSlider = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;

    double blur = -1.0;
    std::optional<std::string> accessPath = std::string();
    // The panel every file choice reuses; none where each choice makes its own.
    std::unique_ptr<platform::FilePanel> openPanel;

  protected:
    void windowWillClose() override;
    void pluginOffWindowCloseNotification() override;

  private:
    void buildLayout();
    void applyTheme();
    void applyTexts(const Variant& variant);
    void restoreCrop(const std::string& defaultPath, const QRectF& defaultCrop, bool checkRatio);
    void showLoadedPicture();
    void showBlurValue();
    void stopListening();

    bool listensForUnplug_;
    // The panel of the running file choice, so unplugging can take it away.
    platform::FilePanel* runningPanel_ = nullptr;
    std::optional<platform::NotificationCenter::ObserverId> unplugObserver_;
};

}  // namespace kalvero
