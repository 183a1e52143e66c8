#pragma once

#include <QImage>
#include <memory>
#include <optional>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTTextFieldDelegate.h"
#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/KeyboardEnums.h"

class QFrame;
class QLabel;

namespace kalvero {

namespace platform {
class Stepper;
}
class PrintImageView;
class ZTBackgroundView;
class ZTButton;
class ZTCheckBox;
class ZTIconButton;
class ZTTextField;

// The print dialog: a panel sheet of the connected keyboard, with the key
// groups left white, at true size on the chosen paper. It previews the page
// at 72 dpi after every change and prints it at 300 dpi; the spread and the
// offsets are stored only when the user prints.
class DialogPrint : public ThemedDialog, public ZTTextFieldDelegate {
  public:
    DialogPrint();
    ~DialogPrint() override;

    // The main window's print item: fills the dialog and runs it over the
    // masked main window, with device transactions waiting out read
    // time-outs while it is up.
    static void open();

    void InitDialogItem();
    // Builds the page; NoError when the sheet fits the paper, BadDevice when
    // not, none when no image could be made.
    std::optional<AppError> createPrintImage(bool forPreview, bool forPrint);
    void Check_AppSettings();
    void Store_AppSettings();

    void onStepperChange(platform::Stepper* sender);
    void checkBox_Check();
    void pushSettingButton();
    void pushPrintButton();
    void pushClose();
    void pushCancelButton();

    void checkTextFieldValue() override;
    void changeTextFieldValue() override;

    // Children of window(), valid while the window exists.
    ZTBackgroundView* baseView = nullptr;
    ZTTextField* titleLabel = nullptr;
    ZTTextField* printerLabel = nullptr;
    ZTTextField* paperSizeLabel = nullptr;
    ZTTextField* adjustLabel = nullptr;
    ZTTextField* zoomLabel = nullptr;
    ZTTextField* verticalLabel = nullptr;
    ZTTextField* horizontalLabel = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* cancelButton = nullptr;
    ZTButton* printButton = nullptr;
    ZTButton* settingButton = nullptr;
    QFrame* previewImageDrawView = nullptr;
    QLabel* previewPrintImage = nullptr;
    ZTTextField* zoomEdit = nullptr;
    ZTTextField* verticalEdit = nullptr;
    ZTTextField* horizontalEdit = nullptr;
    platform::Stepper* zoomStepper = nullptr;
    platform::Stepper* verticalStepper = nullptr;
    platform::Stepper* horizontalStepper = nullptr;
    ZTCheckBox* chkPrintImageAll = nullptr;
    std::unique_ptr<PrintImageView> printImageView;

    Q3_KeyboardTenkeyType tenkeyType = Q3_KeyboardTenkeyType::None;
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    double topMargin = 0.0;
    double leftMargin = 0.0;
    double resolutionX = 72.0;
    double resolutionY = 72.0;
    double printWidth = 0.0;
    double printHeight = 0.0;
    double printTopMargin = 0.0;
    double printLeftMargin = 0.0;
    std::optional<QImage> previewImage;
    std::optional<QImage> printImage;

  private:
    struct ValueField {
        ZTTextField* edit;
        platform::Stepper* stepper;
        bool offset;
    };

    void buildLayout();
    void applyTheme();
    void applyTexts();
    void configureValueField(ZTTextField* edit, platform::Stepper* stepper, double minimum,
                             double maximum, double defaultValue, int maxChar);
    void readPageGeometry();
    void rebuildPreview();
    double valueOf(const ValueField& field) const;
    ValueField fields(int index) const;
};

}  // namespace kalvero
