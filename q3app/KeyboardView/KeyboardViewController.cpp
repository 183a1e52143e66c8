/*
 * Lays out the keyboard picture with its bar of switches and turns presses on the bar into display
 * settings. The push handlers set the check states and the shared values in AppParam first and
 * call updateKeyboardImage last, because that method takes its inputs from those places and not
 * from arguments. composePicture then picks the image files and the panel colour and hands them to
 * a KeyboardView. It is static and draws into the view it is given, so it does not depend on this
 * widget's buttons. With no keyboard connected, updateView and updateKeyboardImage return early
 * and leave what is on screen.
 */
#include "q3app/KeyboardView/KeyboardViewController.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/AppUtilKeyboardImages.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/core/Folders.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeytopGeometry.h"
#include "q3app/KeyboardView/LabelField.h"

namespace kalvero::q3 {
namespace {

using platform::makeChild;

// The bar's layout (top-left coordinates of the area): the picture above it
// takes the rest of the area.
constexpr int kBarTop = KeyboardViewController::kPictureHeight + 4;
// The bar runs from y = 348 to 378, which leaves 6 points below it in the area's height of 384.
constexpr int kBarHeight = 30;
constexpr QRect kLegendFrame(20, kBarTop, 250, kBarHeight);
constexpr QRect kKeymapFrame(380, kBarTop, 300, kBarHeight);
constexpr QRect kPanelSwitchFrame(700, kBarTop, 280, kBarHeight);

// The heat map's scale: blue for the fewest strokes, green, red for the most.
QPixmap legendScale(const QSize& size) {
    QPixmap pixmap(size);
    // A new pixmap has undefined contents, so without this fill the corners outside the rounded
    // rectangle would show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The gradient runs along x alone. For the 146 wide scale in buildBar, pure green falls at x =
    // 73. An alpha of 127 lets about half of the background through.
    QLinearGradient gradient(0, 0, size.width(), 0);
    gradient.setColorAt(0, QColor(0, 0, 255, 127));
    gradient.setColorAt(0.5, QColor(0, 255, 0, 127));
    gradient.setColorAt(1, QColor(255, 0, 0, 127));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 4, 4);
    return pixmap;
}

// Starts with no text; localize() fills it in later.
ZTTextField* legendLabel(QWidget* parent, const QRect& frame, Qt::Alignment alignment) {
    auto* label = makeLabelField(parent, frame, {}, alignment);
    label->setFont(platform::UiFont::system(11));
    return label;
}

// Gives no image for an empty name, so a picture that has no such part clears it in the view
// instead of asking for the bare folder. Loading goes through the view's own `pictures`.
std::optional<QImage> resourceImage(KeyboardView& view, const std::string& folder,
                                    const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    return view.pictures.load(folder + "/" + name);
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// Each background is the parent of the controls after it, so it has to stay declared before them.
KeyboardViewController::KeyboardViewController(QWidget* parent)
    : QWidget(parent),
      keyboardView(makeChild<KeyboardView>(this)),
      gradBack(makeChild<ZTBackgroundView>(this)),
      gradLow(legendLabel(gradBack, QRect(6, 5, 46, 20), Qt::AlignLeft)),
      gradHigh(legendLabel(gradBack, QRect(198, 5, 46, 20), Qt::AlignRight)),
      keymapSwitchBack(makeChild<ZTBackgroundView>(this)),
      checkKeyMapping(makeChild<ZTCheckBox>(keymapSwitchBack)),
      normalSurfce(makeChild<ZTPanelButton>(keymapSwitchBack)),
      keymapSeparator(makeChild<QLabel>(keymapSwitchBack)),
      functionSurfce(makeChild<ZTPanelButton>(keymapSwitchBack)),
      wallpaerSwitchBack(makeChild<ZTBackgroundView>(this)),
      labelCase(makeChild<QLabel>(wallpaerSwitchBack)),
      buttonCaseColor(makeChild<ZTPanelButton>(wallpaerSwitchBack)),
      wallpaerSeparator(makeChild<QLabel>(wallpaerSwitchBack)),
      buttonPanelPicture(makeChild<ZTPanelButton>(wallpaerSwitchBack)) {
    resize(kWidth, kHeight);
    keyboardView->setGeometry(0, 0, kWidth, kPictureHeight);
    buildBar();
    // The backgrounds neither move the window nor pass presses on.
    for (ZTBackgroundView* back : {gradBack, keymapSwitchBack, wallpaerSwitchBack}) {
        back->isMoveWindow = false;
        back->isMouseEvenThrough = false;
    }
    // The view is initialised before initSetting(), since that ends in updateView(), which may
    // already put a picture into it.
    keyboardView->initView();
    initSetting();
}

// Places the controls and connects their clicks. Positions of controls are relative to their own
// background, so moving a background's frame moves its whole group.
void KeyboardViewController::buildBar() {
    gradBack->setGeometry(kLegendFrame);
    auto* scale = makeChild<QLabel>(gradBack);
    // Fills the gap between the two captions exactly: the low one ends at 6 + 46 = 52 and the high
    // one starts at 52 + 146 = 198.
    scale->setGeometry(52, 9, 146, 12);
    scale->setPixmap(legendScale(scale->size()));

    keymapSwitchBack->setGeometry(kKeymapFrame);
    checkKeyMapping->setGeometry(10, 5, 130, 20);
    normalSurfce->setGeometry(148, 5, 66, 20);
    keymapSeparator->setGeometry(218, 7, 2, 16);
    // Stretches the separator picture to the label's 2 by 16 points, whatever the size of the
    // file.
    keymapSeparator->setScaledContents(true);
    functionSurfce->setGeometry(224, 5, 66, 20);

    wallpaerSwitchBack->setGeometry(kPanelSwitchFrame);
    labelCase->setGeometry(10, 7, 80, 16);
    buttonCaseColor->setGeometry(96, 5, 84, 20);
    wallpaerSeparator->setGeometry(184, 7, 2, 16);
    wallpaerSeparator->setScaledContents(true);
    buttonPanelPicture->setGeometry(190, 5, 84, 20);

    // Passing `this` as the context ends the connections when this widget is destroyed, so the
    // lambdas cannot run on a dead object.
    connect(checkKeyMapping, &ZTCheckBox::clicked, this, [this] { pushCheckKeyMapping(); });
    connect(normalSurfce, &ZTPanelButton::clicked, this, [this] { pushNormalSurfce(); });
    connect(functionSurfce, &ZTPanelButton::clicked, this, [this] { pushFunctionSurfce(); });
    connect(buttonCaseColor, &ZTPanelButton::clicked, this, [this] { pushButtonCaseColor(); });
    connect(buttonPanelPicture, &ZTPanelButton::clicked, this,
            [this] { pushButtonPanelPictiure(); });
}

// Brings the controls in line with the settings in AppParam at start.
void KeyboardViewController::initSetting() {
    localize();
    for (ZTBackgroundView* back : {gradBack, keymapSwitchBack, wallpaerSwitchBack}) {
        back->layer().cornerRadius = back->cornerRadius;
        back->layer().maskedCorners = Layer::kAllCorners;
    }
    // The side remembered for the mapping check box starts as normal; the two side buttons change
    // it from then on.
    selectMapButtonNormal = true;
    checkKeyMapping->setChecked(AppParam::keymapDispMode == KeymapMode::Remap);
    normalSurfce->setChecked(true);
    functionSurfce->setChecked(false);
    // Colour and picture are two faces of one flag, so one of the two is checked here.
    // updateView() may still move the check to the colour when there is no picture.
    buttonCaseColor->setChecked(!AppParam::KeyboardWallpaperSwitch);
    buttonPanelPicture->setChecked(AppParam::KeyboardWallpaperSwitch);
    QPalette palette = labelCase->palette();
    palette.setColor(QPalette::WindowText, platform::toQColor(AppParam::appTheme == AppTheme::Dark
                                                                  ? AppParam::FontColorWhite
                                                                  : AppParam::FontColorDarkGray1));
    labelCase->setPalette(palette);
    // One image serves both separators. If it is missing, the labels get an empty pixmap and show
    // nothing.
    const auto separator = AppUtil::getImageLightOrDark("seaparator@2x.png");
    for (QLabel* label : {keymapSeparator, wallpaerSeparator}) {
        label->setPixmap(separator ? QPixmap::fromImage(*separator) : QPixmap());
    }
    // Comes last because it corrects the check states set above and composes the picture from
    // them.
    updateView();
}

void KeyboardViewController::localize() {
    gradLow->setText(Theme::localized("PreviewLow"));
    gradHigh->setText(Theme::localized("PreviewHigh"));
    checkKeyMapping->setText(localizeCheckKeyMapping());
    normalSurfce->setText(Theme::localized("KeyNormal"));
    functionSurfce->setText(Theme::localized("KeyFn"));
    labelCase->setText(Theme::localized("KeyPanel"));
    buttonCaseColor->setText(Theme::localized("KeyPanelColor"));
    buttonPanelPicture->setText(Theme::localized("KeyPanelImage"));
}

// The caption names the surface shown once the keyboard has several keymap pages, so it has to be
// set again when the surface changes; updateView() does that. It is empty when no keyboard is
// connected.
QString KeyboardViewController::localizeCheckKeyMapping() const {
    if (!AppParam::keymapMultiPage) {
        return Theme::localized("KeyMap");
    }
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return {};
    }
    const auto surface = AppParam::keymapDispSurface;
    if (keyboard->keyboardSupport_3rdGenAPC) {
        static constexpr const char* kNumbered[] = {"KeyMap1", "KeyMap2", "KeyMap3", "KeyMap4"};
        // The mask keeps the index inside the four names: a surface value of 1 gives KeyMap2, and
        // 5 would give KeyMap2 as well.
        return Theme::localized(kNumbered[static_cast<int>(surface) & 3]);
    }
    // With two surfaces, whatever is not A_Surface is captioned as B.
    return Theme::localized(surface == KeymapSurface::A_Surface ? "KeyMapA" : "KeyMapB");
}

void KeyboardViewController::updateView() {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return;
    }
    const bool hasPicture = AppUtil::getKeyboardPanelImage().has_value();
    buttonPanelPicture->setEnabled(hasPicture);
    gradBack->setHidden(AppParam::functionTabSelect != FunctionTab::MyKalvero);
    checkKeyMapping->setText(localizeCheckKeyMapping());
    // Without a picture file the buttons fall back to the colour, but
    // AppParam::KeyboardWallpaperSwitch keeps the user's choice. updateKeyboardImage() therefore
    // tests the button as well as the flag.
    if (!hasPicture) {
        buttonCaseColor->setChecked(true);
        buttonPanelPicture->setChecked(false);
    }
    const auto series = keyboard->keyboardSeries;
    // The panel switch stays visible for the Q3 and while the series is None; other series have it
    // hidden.
    wallpaerSwitchBack->setHidden(series != Q3_KeyboardSeries::Q3 &&
                                  series != Q3_KeyboardSeries::None);
    updateKeyboardImage();
}

// Keeps the two side buttons exclusive. The state with both off, used while the mapping is not
// shown, is set directly by pushCheckKeyMapping().
void KeyboardViewController::setSides(bool normal) {
    normalSurfce->setChecked(normal);
    functionSurfce->setChecked(!normal);
}

// Works from the state the box has when the click arrives and does not toggle it itself.
void KeyboardViewController::pushCheckKeyMapping() {
    if (checkKeyMapping->isChecked()) {
        AppParam::keymapDispMode = KeymapMode::Remap;
        // Lights the side chosen last. If Fn was pressed, then the mapping switched off and on
        // again, Fn is lit again.
        setSides(selectMapButtonNormal);
    } else {
        AppParam::keymapDispMode = KeymapMode::Image;
        // Both sides go dark, but selectMapButtonNormal is left alone so that the choice survives
        // until the mapping returns.
        normalSurfce->setChecked(false);
        functionSurfce->setChecked(false);
    }
    updateKeyboardImage();
}

// Choosing a side also switches the mapping on, so a press on a side button works while the
// printed legends are shown.
void KeyboardViewController::pushNormalSurfce() {
    selectMapButtonNormal = true;
    setSides(true);
    checkKeyMapping->setChecked(true);
    AppParam::keymapDispMode = KeymapMode::Remap;
    AppParam::keymapDispSide = KeymapSide::Normal;
    updateKeyboardImage();
    // The callback is empty until the window sets it, and calling an empty std::function throws.
    // It runs after AppParam holds the new side, which is the side it refreshes for.
    if (panelRemapCheckKeyMapFunction) {
        panelRemapCheckKeyMapFunction();
    }
}

// The mirror of pushNormalSurfce(); the two must set the same group of values, or the buttons and
// AppParam drift apart.
void KeyboardViewController::pushFunctionSurfce() {
    selectMapButtonNormal = false;
    setSides(false);
    checkKeyMapping->setChecked(true);
    AppParam::keymapDispMode = KeymapMode::Remap;
    AppParam::keymapDispSide = KeymapSide::Function;
    updateKeyboardImage();
    if (panelRemapCheckKeyMapFunction) {
        panelRemapCheckKeyMapFunction();
    }
}

// For changes of mode that come from code instead of a click. The side is taken from
// AppParam::keymapDispSide, and any side other than Function counts as normal. The remap panel's
// callback is not run.
void KeyboardViewController::changeKeyboarMapMode(KeymapMode mode) {
    if (mode == KeymapMode::Remap) {
        checkKeyMapping->setChecked(true);
        setSides(AppParam::keymapDispSide != KeymapSide::Function);
    } else {
        checkKeyMapping->setChecked(false);
    }
    AppParam::keymapDispMode = mode;
    updateKeyboardImage();
}

void KeyboardViewController::pushButtonCaseColor() {
    // Set again explicitly so that a second press on the checked button leaves it checked, as a
    // choice between two needs.
    buttonCaseColor->setChecked(true);
    AppParam::KeyboardWallpaperSwitch = false;
    buttonPanelPicture->setChecked(false);
    updateKeyboardImage();
}

void KeyboardViewController::pushButtonPanelPictiure() {
    // The picture can be gone by the time of the press. The check is then taken back, and the
    // setting and the shown picture stay as they are.
    if (!AppUtil::getKeyboardPanelImage()) {
        buttonPanelPicture->setChecked(false);
        return;
    }
    buttonPanelPicture->setChecked(true);
    AppParam::KeyboardWallpaperSwitch = true;
    buttonCaseColor->setChecked(false);
    updateKeyboardImage();
}

// Reads the current settings and keeps the chosen file names in baseKeyboardImages, which hold
// their last value when no keyboard is connected.
void KeyboardViewController::updateKeyboardImage() {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return;
    }
    baseKeyboardImages =
        composePicture(*keyboardView, *keyboard, AppParam::keymapDispMode == KeymapMode::Remap,
                       AppParam::KeyboardWallpaperSwitch && buttonPanelPicture->isChecked());
}

KeyboardImages KeyboardViewController::composePicture(KeyboardView& view,
                                                      const KeyboardEntryQ3& keyboard, bool remap,
                                                      bool panelPicture) {
    const auto [names, area] = AppUtil::getKeyboardImagePath(remap);
    const auto folder = platform::Folders::resources();
    // With no resources folder the view is left untouched, but the caller still gets the names.
    if (!folder) {
        return names;
    }
    const bool customPanel = AppParam::KeyboardTopPanelCustomSupport;
    // Q3S is the one series that has this flag off.
    view.isRoundedCorners = keyboard.keyboardSeries != Q3_KeyboardSeries::Q3S;
    view.setBodyImage(resourceImage(view, *folder, names.keyBody));

    // Starts from the clear colour and goes from the strongest choice down: the user's colour
    // beats the case colour. Case colours other than white and black stay clear, as does any
    // keyboard without a custom panel.
    std::optional<platform::Color> panelColour = AppParam::ColorButtonClear;
    if (customPanel && AppParam::KeyboardTopPanel == WapllPaperType::UserColor) {
        panelColour = AppParam::KeyboardBackgroundColor;
    } else if (customPanel && keyboard.keyboardCaseColor == Q3_KeyboardColor::White) {
        panelColour = platform::Color{1, 1, 1, 1};
    } else if (customPanel && keyboard.keyboardCaseColor == Q3_KeyboardColor::Black) {
        panelColour = platform::Color{0, 0, 0, 1};
    }
    view.setPanelColor(panelColour);

    // With a custom panel: the user's picture when chosen, else the panel
    // colour alone for a user colour, else the series' own panel.
    std::optional<QImage> panel;
    if (!customPanel) {
        panel = resourceImage(view, *folder, names.keyPanel);
    } else if (panelPicture) {
        const auto path = AppUtil::getKeyboardPanelImagePath();
        // A missing path or a failed load leaves `panel` empty, which lets the next test fall back
        // to the series' panel.
        panel = path ? view.pictures.load(*path) : std::nullopt;
    }
    // Example: the user's picture cannot be loaded. With PanelColor the series' panel image takes
    // its place; with UserColor no image is set and the colour shows alone.
    if (customPanel && !panel && AppParam::KeyboardTopPanel == WapllPaperType::PanelColor) {
        panel = resourceImage(view, *folder, names.keyPanel);
    }
    view.setPanelImage(panel);
    view.setKeytopImage(resourceImage(view, *folder, names.keyButton));
    // Called after all the setters, so the view is refreshed once with the complete set of parts.
    view.updateKeyboardImage(false, area);
    return names;
}

}  // namespace kalvero::q3
