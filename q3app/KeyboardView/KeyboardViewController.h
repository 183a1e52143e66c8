#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>

#include "CommonSource/Utility/KeyboardEnums.h"
#include "CommonSource/Utility/KeyboardImages.h"

namespace kalvero {
class KeyboardEntryQ3;
class ZTBackgroundView;
class ZTCheckBox;
class ZTPanelButton;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

class KeyboardView;

// The keyboard area of the main window: the keyboard picture and the bar of
// switches under it (the keymap display with its normal and Fn sides, the
// panel's colour or picture on the Q3, the heat-map legend on the dashboard).
// It composes the picture from the keyboard's series and colours and the
// user's panel settings.
class KeyboardViewController : public QWidget {
  public:
    // The area's size; the picture sits at its top, the bar at its bottom.
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 384;
    // The height the picture is laid out in before it takes its body's size.
    static constexpr int kPictureHeight = 344;

    explicit KeyboardViewController(QWidget* parent = nullptr);

    KeyboardView* keyboardView;
    ZTBackgroundView* gradBack;
    ZTTextField* gradLow;
    ZTTextField* gradHigh;
    ZTBackgroundView* keymapSwitchBack;
    ZTCheckBox* checkKeyMapping;
    ZTPanelButton* normalSurfce;
    QLabel* keymapSeparator;
    ZTPanelButton* functionSurfce;
    ZTBackgroundView* wallpaerSwitchBack;
    QLabel* labelCase;
    ZTPanelButton* buttonCaseColor;
    QLabel* wallpaerSeparator;
    ZTPanelButton* buttonPanelPicture;
    // The remap panel's refresh of its function list for the side shown; set
    // by the window once the panel exists.
    std::function<void()> panelRemapCheckKeyMapFunction;
    KeyboardImages baseKeyboardImages;
    // The normal side was chosen last (false: the Fn side).
    bool selectMapButtonNormal = false;

    // Refreshes the bar, then the picture.
    void updateView();
    // Recomposes the keyboard picture.
    void updateKeyboardImage();
    // Puts the connected keyboard's pictures into `view`: the keytops with
    // their printed legends unless `remap`, the panel from the user's panel
    // settings (the user's panel picture only when `panelPicture`). Returns
    // the picture files chosen. The main window's picture and the preview's
    // are both made this way.
    static KeyboardImages composePicture(KeyboardView& view, const KeyboardEntryQ3& keyboard,
                                         bool remap, bool panelPicture);
    // Shows the assignments (Remap) or the picture's own legends (Image).
    void changeKeyboarMapMode(KeymapMode mode);

    void pushCheckKeyMapping();
    void pushNormalSurfce();
    void pushFunctionSurfce();
    void pushButtonCaseColor();
    void pushButtonPanelPictiure();

  private:
    void buildBar();
    void initSetting();
    void localize();
    QString localizeCheckKeyMapping() const;
    void setSides(bool normal);
};

}  // namespace kalvero::q3
