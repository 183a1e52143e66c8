/*
 * Runs the dialog that edits one user level's actuation point. The constructor builds and connects
 * the controls, then InitDialogItem picks the level and loads its value from the keyboard. From
 * there the slider only changes the displayed number until pushSave writes it, while pushReset
 * loads the stored value again. The slider counts in hundredths of a millimetre, the same unit as
 * the stored parameter.
 */
#include "q3app/FunctionPanel/DialogApcUserCustomEditor.h"

#include <QWidget>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/ui/QtChild.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/KeyboardView/KeyboardWrites.h"
#include "q3app/KeyboardView/KeytopGeometry.h"
#include "q3app/KeyboardView/LabelField.h"

namespace kalvero::q3 {
namespace {

using platform::makeChild;

ZTTextField* textAt(QWidget* parent, const QRect& frame, const std::string& key,
                    Qt::Alignment alignment = Qt::AlignLeft) {
    // An empty key makes a field without text, used for values that are filled in later, and skips
    // the lookup.
    return makeLabelField(parent, frame, key.empty() ? QString() : Theme::localized(key),
                          alignment);
}

ZTButton* buttonAt(QWidget* parent, const QRect& frame) {
    auto* button = makeChild<ZTButton>(parent);
    button->setGeometry(frame);
    return button;
}

}  // namespace

DialogApcUserCustomEditor::DialogApcUserCustomEditor()
    : ThemedDialog(QSize(kWidth, kFullHeight)),
      baseView(makeChild<ZTBackgroundView>(window())),
      closeButton(buttonAt(baseView, QRect(kWidth - 36, 10, 24, 24))),
      titleLabel(textAt(baseView, QRect(20, 14, 300, 22), "UserApcDlgTitle")),
      labelActuationPoint(textAt(baseView, QRect(20, 54, 182, 24), "UserApcActuationPoint")),
      sliderActuationPoint(makeChild<ZTSlider>(baseView)),
      labelActuationPointValue(textAt(baseView, QRect(328, 54, 42, 24), "", Qt::AlignRight)),
      labelActuationPointUnit(textAt(baseView, QRect(374, 54, 36, 24), "UserApcUnitMM")),
      saveButton(buttonAt(baseView, QRect(20, 108, 110, 32))),
      revertButton(buttonAt(baseView, QRect(150, 108, 110, 32))),
      okButton(buttonAt(baseView, QRect(290, 108, 110, 32))) {
    baseView->setGeometry(0, 0, kWidth, kFullHeight);
    if (const auto close = AppUtil::getImageLightOrDark("icon-close@2x.png")) {
        closeButton->setImage(*close);
    }
    sliderActuationPoint->setGeometry(206, 56, 118, 20);
    // The dynamic mode's rows, in the half of the window that stays hidden.
    const char* keys[] = {"UserApcDynamicMode", "UserApcDistancetoOFF",
                          "UserApcUnitMM",      "UserApcDistancetoON",
                          "UserApcUnitMM",      "UserApcContinuesDynamicMode"};
    int row = 0;
    for (const char* key : keys) {
        // Six rows 22 apart run from y = 180 to 290. All lie below 160, the height left after
        // InitDialogItem halves the 320 of the window.
        dynamicModeControls.push_back(textAt(baseView, QRect(20, 180 + 22 * row++, 200, 20), key));
    }
    for (int n = 0; n < 2; ++n) {
        // The sliders at y = 202 and 246 line up with the two distance labels, and the value
        // fields below them with the unit labels.
        auto* slider = makeChild<ZTSlider>(baseView);
        slider->setGeometry(230, 202 + 44 * n, 170, 20);
        dynamicModeControls.push_back(slider);
        dynamicModeControls.push_back(textAt(baseView, QRect(230, 224 + 44 * n, 60, 20), ""));
    }
    auto* continuous = makeChild<ZTButton>(baseView);
    continuous->setGeometry(230, 290, 40, 20);
    continuous->setCheckable(true);
    dynamicModeControls.push_back(continuous);
    QObject::connect(sliderActuationPoint, &ZTSlider::valueChanged, this,
                     [this] { changeSliderActuationPoint(); });
    QObject::connect(saveButton, &ZTButton::clicked, this, [this] { pushSave(); });
    QObject::connect(revertButton, &ZTButton::clicked, this, [this] { pushReset(); });
    QObject::connect(okButton, &ZTButton::clicked, this, [this] { pushOK(); });
    // Closing by the corner button does the same as the OK button.
    QObject::connect(closeButton, &ZTButton::clicked, this, [this] { pushOK(); });
    setKeyButtons(okButton, closeButton);
}

void DialogApcUserCustomEditor::InitDialogItem(int selectIndex) {
    targetUserIndex = selectIndex;
    window()->resize(window()->width(), window()->height() / 2);
    saveButton->setText(Theme::localized("UserApcSave"));
    revertButton->setText(Theme::localized("UserApcRevert"));
    okButton->setText(Theme::localized("UserApcClose"));
    // Stands for 0.80 to 3.00 mm, and is set before the value so that the loaded value is placed
    // within the right range.
    sliderActuationPoint->setRange(80, 300);
    for (QWidget* control : dynamicModeControls) {
        control->hide();
    }
    // Without a keyboard the slider keeps the value it has, and the number is still shown below.
    if (const auto keyboard = keytop::definedKeyboard()) {
        Q3_ApcUserCustomParam param;
        keyboard->Q3_GetApcUserCustomSetting(targetUserIndex, param);
        sliderActuationPoint->setValue(static_cast<int>(param.actuationPoint));
    }
    // Called directly so the number appears even if loading left the slider's value unchanged and
    // no change was signalled.
    showValue();
}

void DialogApcUserCustomEditor::showValue() {
    labelActuationPointValue->setText(
        QString::asprintf("%0.1f", sliderActuationPoint->value() / 100.0));
}

void DialogApcUserCustomEditor::changeSliderActuationPoint() {
    showValue();
}

void DialogApcUserCustomEditor::pushSave() {
    if (const auto keyboard = keytop::definedKeyboard()) {
        Q3_ApcUserCustomParam param;
        // The setter takes the whole parameter set, so the current one is read first and only the
        // actuation point is replaced. Writing a fresh param would overwrite the level's other
        // values with defaults.
        keyboard->Q3_GetApcUserCustomSetting(targetUserIndex, param);
        param.actuationPoint = sliderActuationPoint->value();
        // The write runs with polling stopped, and a failure is only logged, so the dialog stays
        // open either way.
        keyboardWrites::withPollingStopped([&] {
            if (keyboard->Q3_SetApcUserCustomSetting(targetUserIndex, param) != AppError::NoError) {
                KALVERO_LOG_INFO("Error: Q3_SetApcUserCustomSetting");
            }
        });
    }
    keyboardWrites::markSettingsChanged();
    // Null when the opener set no panel; otherwise the panel is told which level to refresh.
    if (panelController != nullptr) {
        panelController->updateApcUserControllsKeyboard(targetUserIndex);
    }
}

// Goes back to the value the keyboard entry holds, which after a successful save is the saved one
// and not the one from opening the dialog. Nothing is written.
void DialogApcUserCustomEditor::pushReset() {
    if (const auto keyboard = keytop::definedKeyboard()) {
        Q3_ApcUserCustomParam param;
        keyboard->Q3_GetApcUserCustomSetting(targetUserIndex, param);
        sliderActuationPoint->setValue(static_cast<int>(param.actuationPoint));
        showValue();
    }
}

void DialogApcUserCustomEditor::pushOK() {
    // Nothing is saved here, so a slider position without a preceding pushSave is dropped.
    endModal(1);
}

}  // namespace kalvero::q3
