/*
 * Edits the connected keyboard's APC levels and shows a key-stroke meter. The panel has two faces,
 * four fixed levels or sixteen user levels, and embedApcLevelControls() shows the one the keyboard
 * supports. The chosen level lives in the buttons' checked state, from which the draw-settings
 * methods derive the paint colour in AppParam, so a button must be checked before they run.
 * Changes of mode and key levels are stored in the keyboard entry first, then sent by
 * applyApcLevel() and noted by markChanged(). Meter readings arrive on the polling queue and are
 * drawn on the main thread.
 */
#include "q3app/FunctionPanel/PanelApcController.h"

#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <array>

#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTApcUserButton.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/core/MainThread.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"
#include "q3app/FunctionPanel/DialogApcUserCustomEditor.h"
#include "q3app/FunctionPanel/MainWindowPanelHost.h"
#include "q3app/KeyboardView/ApcUserCustom.h"
#include "q3app/KeyboardView/KeyboardCropView.h"
#include "q3app/KeyboardView/KeyboardIlluminationView.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardWrites.h"
#include "q3app/KeyboardView/KeytopGeometry.h"
#include "q3app/KeyboardView/LabelField.h"

namespace kalvero::q3 {
namespace {

using platform::makeChild;

// The level views' frame (top-left coordinates): under the mode switch.
constexpr QRect kLevelViewFrame(30, 0, 330, 280);
// Shared by both mode switches, as only one of them is visible at a time.
constexpr QRect kModeSwitchFrame(30, 16, 300, 26);
// The meter column: fifteen 118 x 4 segments 8 points apart.
constexpr QRect kMeterFrame(370, 60, 130, 130);
// Captions of the meter's scale, right of the column.
constexpr int kMeterCaptionX = 503;
constexpr int kMeterCaptionWidth = 44;
constexpr int kMeterCaptionHeight = 16;
constexpr int kSegments = 15;

// Indexed from 0, so button number 3 stands at index 2. fixedLevelNumber() gives the same index
// back.
constexpr ApcLevel kFixedLevels[] = {ApcLevel::Level1, ApcLevel::Level2, ApcLevel::Level3,
                                     ApcLevel::Level4};
// The label colours start with the key at rest and the button colours with level 1. Level 2 is
// therefore index 2 here but index 1 in kLevelButtonColours.
constexpr platform::Color kLevelLabelColours[] = {
    AppParam::ColorLabelApcLevel0, AppParam::ColorLabelApcLevel1, AppParam::ColorLabelApcLevel2,
    AppParam::ColorLabelApcLevel3, AppParam::ColorLabelApcLevel4};
constexpr platform::Color kLevelButtonColours[] = {
    AppParam::ColorButtonApcLevel1, AppParam::ColorButtonApcLevel2, AppParam::ColorButtonApcLevel3,
    AppParam::ColorButtonApcLevel4};

// The texts of the levels, from the key at rest to level 4.
constexpr const char* kLevelTextKeys[] = {"ApcLevel0", "ApcLevel1", "ApcLevel2", "ApcLevel3",
                                          "ApcLevel4"};

// Relies on the user levels being consecutive in the enum: index 0 is User01 and index 15 the
// sixteenth.
ApcLevel userLevel(int index) {
    return static_cast<ApcLevel>(static_cast<int>(ApcLevel::User01) + index);
}

// The individual set (0-3) of a mode, or -1 for the all-keys mode and others.
int setIndex(FunctionItem mode) {
    // Counts from Separate1 over consecutive enum values. Separate1 gives 0 and Separate2 gives 1;
    // a result outside 0 to 3 becomes -1, so callers can test for a negative set before using it
    // as an array index.
    const int m = static_cast<int>(mode) - static_cast<int>(FunctionItem::Separate1);
    return m >= 0 && m < 4 ? m : -1;
}

// The inverse of setIndex() for sets 0 to 3; the range is left to the callers.
FunctionItem separate(int set) {
    return static_cast<FunctionItem>(static_cast<int>(FunctionItem::Separate1) + set);
}

// Zero-based index of a fixed level: Level1 gives 0 and Level4 gives 3. None of the user levels
// belongs here, so callers treat -1 as "no fixed level".
int fixedLevelNumber(ApcLevel level) {
    const int n = static_cast<int>(level) - static_cast<int>(ApcLevel::Level1);
    return n >= 0 && n < 4 ? n : -1;
}

void setPicture(QLabel& label, const std::string& name) {
    const auto image = AppUtil::getImageLightOrDark(name);
    // When the picture cannot be had, the label keeps the one it already shows.
    if (image) {
        label.setPixmap(QPixmap::fromImage(*image));
    }
}

// Sets both roles because plain labels draw with WindowText while text fields draw with Text; this
// helper is used for both kinds.
void setTextColour(QWidget& widget, const platform::Color& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, platform::toQColor(colour));
    palette.setColor(QPalette::Text, platform::toQColor(colour));
    widget.setPalette(palette);
}

// The first (top) segment of each colour band of the meter; the band of
// level n runs down to the segment before the next band's first.
constexpr std::array<int, 5> kBandFirstSegment = {0, 2, 5, 8, 11};

// The colour band of a lit meter segment.
platform::Color segmentColour(int i) {
    const std::array<platform::Color, 5> bands = {
        AppParam::KeyStrokeMeterLevel0, AppParam::KeyStrokeMeterLevel1,
        AppParam::KeyStrokeMeterLevel2, AppParam::KeyStrokeMeterLevel3,
        AppParam::KeyStrokeMeterLevel4};
    // Moves down the bands while the segment lies at or past the next band's start. For segment 6:
    // 6 >= 2 and 6 >= 5 advance to band 2, and 6 < 8 stops there. The size check ends the walk at
    // the last band, which takes segments 11 to 14.
    std::size_t band = 0;
    while (band + 1 < kBandFirstSegment.size() && i >= kBandFirstSegment[band + 1]) {
        ++band;
    }
    return bands[band];
}

}  // namespace

PanelApcController::PanelApcController(QWidget* parent, KeyboardView* keyboardView,
                                       IPanelHost* mainController)
    : QWidget(parent),
      apcLevelFixedView(makeChild<QWidget>(this)),
      apcLevelUsersView(makeChild<QWidget>(this)),
      apcModeSwitch(makeChild<ZTSegmentedControl>(this)),
      apcModeIndivSwitch(makeChild<ZTSegmentedControl>(this)),
      buttonPreview_APC(makeChild<ZTButton>(this)),
      apcLevelAllSwitch(makeChild<ZTPanelButton>(apcLevelUsersView)),
      apcLevelAllLabel(makeLabelField(apcLevelUsersView, QRect(36, 232, 150, 24), {})),
      apcCustomButton(makeChild<ZTButton>(apcLevelUsersView)),
      keyStrokeMeterLabel(makeLabelField(this, QRect(kMeterFrame.x() + 12, 32, 158, 26), {})),
      keyStrokeMeterView(makeChild<QWidget>(this)),
      meterFull(makeLabelField(this, QRect(kMeterCaptionX, 0, kMeterCaptionWidth, 20), {})),
      keyStrokeMeterOnOff(
          makeLabelField(this, QRect(kMeterFrame.x() - 24, kMeterFrame.bottom(), 34, 20), {})),
      keyboardView(keyboardView),
      ownHost_(mainController == nullptr ? std::make_unique<MainWindowPanelHost>() : nullptr),
      mainController_(mainController != nullptr ? mainController : ownHost_.get()) {
    resize(kWidth, kHeight);
    // The preview is reached from elsewhere; its button stays hidden.
    buttonPreview_APC->setText(Theme::localized("ApcExportImage"));
    buttonPreview_APC->hide();
    connect(buttonPreview_APC, &QAbstractButton::clicked, this, [this] { pushPreviewAPC(); });
    apcModeSwitch->setGeometry(kModeSwitchFrame);
    apcModeIndivSwitch->setGeometry(kModeSwitchFrame);
    // The segment handed to the callbacks is ignored: the handlers read selectedSegment()
    // themselves.
    apcModeSwitch->action = [this](int) { changeApcModeSwitch(); };
    apcModeIndivSwitch->action = [this](int) { changeApcModeIndivSwitch(); };
    buildFixedView();
    buildUsersView();
    // The keyboard picture reports back to this panel through its delegate. A panel without a
    // picture is allowed, which is why later uses test the pointer too.
    if (keyboardView != nullptr) {
        keyboardView->delegate = this;
    }
    // Has to follow both build calls, because it sets texts and pictures on the widgets they
    // create.
    embedApcLevelControls();
    buildMeter();
}

PanelApcController::~PanelApcController() = default;

void PanelApcController::buildFixedView() {
    apcLevelFixedView->resize(kLevelViewFrame.size());
    // Five pictures for four levels: index 0 is the key at rest, so level n has index n here but n
    // - 1 among the buttons below.
    for (int n = 0; n < 5; ++n) {
        apcLevelImage[n] = makeChild<QLabel>(apcLevelFixedView);
        apcLevelImage[n]->setGeometry(4 + 56 * n, 60, 52, 52);
        apcLevelImage[n]->setScaledContents(true);
        apcLevelImageLabel[n] = makeChild<QLabel>(apcLevelFixedView);
        apcLevelImageLabel[n]->setGeometry(4 + 56 * n, 114, 52, 16);
        apcLevelImageLabel[n]->setAlignment(Qt::AlignCenter);
        apcLevelImageLabel[n]->setText(Theme::localized(kLevelTextKeys[n]));
        setTextColour(*apcLevelImageLabel[n], kLevelLabelColours[n]);
        // Only the caption of the key at rest starts visible. set_ApcLevelControl_Select() later
        // shows the caption of the chosen level beside it.
        apcLevelImageLabel[n]->setHidden(n > 0);
    }
    apcLevelImage[0]->setPixmap(QPixmap());
    for (int n = 0; n < 4; ++n) {
        auto* button = makeChild<ZTPanelButton>(apcLevelFixedView);
        button->setGeometry(70 + 62 * n, 150, 44, 44);
        button->setText(QString::number(n + 1));
        levelClickLayer[n] = makeChild<QLabel>(button);
        levelClickLayer[n]->setGeometry(button->rect());
        levelClickLayer[n]->setScaledContents(true);
        // The overlay covers the whole button, so mouse events have to pass through it for the
        // button to be clicked.
        levelClickLayer[n]->setAttribute(Qt::WA_TransparentForMouseEvents);
        setPicture(*levelClickLayer[n], "click-" + std::to_string(n + 1) + "@2x.png");
        levelClickLayer[n]->hide();
        // Hands over the level's number, 1 to 4, which pushApcLevelButton() turns back into an
        // index.
        connect(button, &ZTPanelButton::clicked, this, [this, n] { pushApcLevelButton(n + 1); });
        apcLevelButton[n] = button;
        apcLevelLabel[n] = makeChild<QLabel>(apcLevelFixedView);
        apcLevelLabel[n]->setGeometry(64 + 62 * n, 198, 56, 16);
        apcLevelLabel[n]->setAlignment(Qt::AlignCenter);
    }
}

void PanelApcController::buildUsersView() {
    apcLevelUsersView->resize(kLevelViewFrame.size());
    for (int i = 0; i < 16; ++i) {
        // Two rows of eight. Button i = 10 falls in column 2 of row 1, which puts it at x = 6 + 76
        // = 82 and y = 60 + 64 = 124.
        const QRect cell(6 + 38 * (i % 8), 60 + 64 * (i / 8), 34, 34);
        auto* button = makeChild<ZTApcUserButton>(apcLevelUsersView);
        button->setGeometry(cell);
        // The buttons are not grouped here, so each can be checked on its own;
        // set_ApcLevelUser_Select() is what keeps a single one checked.
        button->setCheckable(true);
        button->setText(QString::number(i + 1));
        auto* highlight = makeChild<QLabel>(button);
        highlight->setGeometry(button->rect());
        highlight->setScaledContents(true);
        highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
        highlight->hide();
        auto* label = makeChild<QLabel>(apcLevelUsersView);
        label->setGeometry(cell.x() - 3, cell.bottom() + 2, 40, 14);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(platform::UiFont::system(9));
        connect(button, &ZTApcUserButton::clicked, this,
                [this, button] { pushApcUserButton(button); });
        // The position in this list is the user level's index, so the buttons must be added in
        // level order.
        apcUserControlList.push_back(ApcUserControl{button, highlight, label});
    }
    apcLevelAllSwitch->setGeometry(8, 232, 24, 24);
    connect(apcLevelAllSwitch, &ZTPanelButton::clicked, this, [this] { pushApcLevelAllSwitch(); });
    apcCustomButton->setGeometry(220, 230, 90, 28);
    connect(apcCustomButton, &ZTButton::clicked, this, [this] { showDialogApcUserCustomEditor(); });
}

void PanelApcController::buildMeter() {
    keyStrokeMeterView->setGeometry(kMeterFrame);
    keyStrokeMeterLabel->setText(Theme::localized("ApcKeyStrokeMater"));
    const double W = keyStrokeMeterView->width();
    const double H = keyStrokeMeterView->height();
    for (int i = 0; i < kSegments; ++i) {
        auto* segment = makeChild<LayerImageView>(keyStrokeMeterView);
        // With W and H both 130, segment 0 lies at y-up 124, which is 2 from the top after the
        // flip, and segment 14 at 12, which is 114 from the top. Segment i thus starts at 2 + 8 *
        // i in widget coordinates, the figures the captions and the on/off label build on.
        const QRectF frame(W - 118, H - 6 - 8 * i, 118, 4);  // y-up, the top segment first
        segment->setGeometry(platform::flipRect(frame, H).toRect());
        segment->layer.cornerRadius = 2;
        segment->setAttribute(Qt::WA_TransparentForMouseEvents);
        meter.push_back(segment);
    }
    // The column fills from the top, so the captions read down it as the
    // stroke deepens: each level beside the top of its colour band, and
    // "full" beside the bottom segment, where a full stroke puts the label.
    const auto captionFrame = [this](std::size_t segment) {
        // Centres the caption on its segment. Segment 5 starts at 42 and is 4 high, so its middle
        // is at 60 + 42 + 2 = 104 in the panel and the 16-point caption starts at 96. It reads the
        // segments' placed geometry, so the loop above must have run.
        return QRect(kMeterCaptionX,
                     kMeterFrame.y() + meter[segment]->y() + meter[segment]->height() / 2 -
                         kMeterCaptionHeight / 2,
                     kMeterCaptionWidth, kMeterCaptionHeight);
    };
    for (std::size_t n = 0; n < meterCaption.size(); ++n) {
        meterCaption[n] =
            makeLabelField(this, captionFrame(static_cast<std::size_t>(kBandFirstSegment[n])),
                           Theme::localized(kLevelTextKeys[n]));
    }
    meterFull->setGeometry(captionFrame(meter.size() - 1));
    meterFull->setText(Theme::localized("BatteryFull"));
    for (ZTTextField* field : {meterFull, keyStrokeMeterOnOff}) {
        field->setFont(platform::UiFont::system(10));
    }
    for (ZTTextField* field : meterCaption) {
        field->setFont(platform::UiFont::system(10));
    }
    // Paints all segments as unlit, since the layers have been given no background colour so far.
    setMeterValue(0);
}

bool PanelApcController::isThirdGeneration() const {
    const auto keyboard = keytop::connectedKeyboard();
    // With no keyboard connected the answer is false, and the panel falls back to the fixed
    // levels.
    return keyboard && keyboard->keyboardSupport_3rdGenAPC;
}

void PanelApcController::embedApcLevelControls() {
    // This method runs in the constructor and again from initControler(), possibly with another
    // kind of keyboard. Hiding both views first makes sure that the one from the earlier run does
    // not stay up.
    apcLevelFixedView->hide();
    apcLevelUsersView->hide();
    const bool third = isThirdGeneration();
    apcModeSwitch->setVisible(!third);
    apcModeIndivSwitch->setVisible(third);
    QWidget* shown = third ? apcLevelUsersView : apcLevelFixedView;
    if (third) {
        updateLevelAllSwitchImage();
        apcLevelAllLabel->setText(Theme::localized("Collective"));
        apcModeIndivSwitch->setLabels(
            {Theme::localized("ApcUserCustom1"), Theme::localized("ApcUserCustom2"),
             Theme::localized("ApcUserCustom3"), Theme::localized("ApcUserCustom4")});
        // Starting position only; initControler() moves the switch on to the set the keyboard
        // uses.
        apcModeIndivSwitch->setSelectedSegment(0);
        for (auto& control : apcUserControlList) {
            // Lets a user button report its double click to this panel, which opens the editor.
            control.button->delegate = this;
            control.layer->hide();
        }
        apcCustomButton->setText(Theme::localized("Edit"));
    } else {
        apcModeSwitch->setLabels({Theme::localized("ApcAll"), Theme::localized("ApcCustom1"),
                                  Theme::localized("ApcCustom2")});
        apcModeSwitch->setSelectedSegment(0);
        for (int n = 0; n < 4; ++n) {
            levelClickLayer[n]->hide();
            // Text and colour are taken at n + 1 because index 0 of those tables is the key at
            // rest.
            apcLevelLabel[n]->setText(Theme::localized(kLevelTextKeys[n + 1]));
            setTextColour(*apcLevelLabel[n], kLevelLabelColours[n + 1]);
        }
    }
    // At the panel's top (x 30; y-up: the panel's height less the view's).
    const QRectF frame(30, height() - shown->height(), shown->width(), shown->height());
    shown->setGeometry(platform::flipRect(frame, height()).toRect());
    shown->show();
    // The level view starts at the panel's top and so overlaps the switches' frame. Without
    // raising them they could end up beneath it.
    apcModeSwitch->raise();
    apcModeIndivSwitch->raise();
    setPicture(*apcLevelImage[0], AppParam::appTheme == AppTheme::Dark
                                      ? "key-0-point-dark@2x.png"
                                      : "key-0-point-light@2x.png");
    for (int n = 1; n <= 4; ++n) {
        setPicture(*apcLevelImage[n], "apc-level-" + std::to_string(n) + "-inactive@2x.png");
    }
}

void PanelApcController::initControler() {
    // Done before the keyboard is looked up, so the panel also takes its basic look when none is
    // connected.
    embedApcLevelControls();
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return;
    }
    const int set = setIndex(keyboard->apcFunction);
    if (keyboard->keyboardSupport_3rdGenAPC) {
        // A keyboard in a mode outside the four sets leaves the switch on the first segment.
        if (set >= 0) {
            apcModeIndivSwitch->setSelectedSegment(set);
        }
        for (int i = 0; i < static_cast<int>(apcUserControlList.size()); ++i) {
            updateApcUserCustomControl(i);
            apcUserControlList[static_cast<std::size_t>(i)].button->setChecked(false);
        }
        // Selecting the first user level has to come before the draw settings, which take the
        // paint colour from the checked button.
        set_ApcLevelUser_Select(0);
        setApcUserDrawSettings(keyboard->apcFunction);
        return;
    }
    if (keyboard->apcFunction == FunctionItem::Collective) {
        apcModeSwitch->setSelectedSegment(0);
    } else if (set == 0 || set == 1) {
        // Segment 0 is the all-keys mode, so the individual sets are shifted by one: Separate1 is
        // segment 1 and Separate2 segment 2.
        apcModeSwitch->setSelectedSegment(set + 1);
    }
    setApcDrawSettings(keyboard->apcFunction);
    set_ApcLevelControl_Select(keyboard->apcLevel);
    // Given the level the entry already holds, this writes nothing to the keyboard. It is called
    // to redo the draw settings now that the right button is checked, so that the paint colour
    // matches, and to repaint.
    apclevel_SelectionChanged(keyboard->apcLevel);
}

void PanelApcController::setActiveController(bool active) {
    if (active) {
        // The draw settings are global in AppParam and deactivating clears them, so activation
        // derives them again from the keyboard's mode.
        if (const auto keyboard = keytop::connectedKeyboard()) {
            if (keyboard->keyboardSupport_3rdGenAPC) {
                setApcUserDrawSettings(keyboard->apcFunction);
            } else {
                setApcDrawSettings(keyboard->apcFunction);
            }
        }
        redraw();
        return;
    }
    // Deactivating takes back what the APC tools left in shared state: the crop and draw modes,
    // the picture's pending key selection and the select flag of each key. Otherwise the selection
    // would still be there at the next activation.
    AppParam::appCropMode = CropMode::None;
    AppParam::keyDrawMode = KeyDrawFrom::None;
    if (keyboardView != nullptr) {
        keyboardView->keyboardCropView->_indexSetToReturn.clear();
    }
    if (const auto keyboard = keytop::connectedKeyboard()) {
        for (auto& key : keyboard->keytopList) {
            key.select = false;
        }
    }
    redraw();
}

// ---- modes

void PanelApcController::changeApcModeSwitch() {
    // The keyboard entry is changed first and everything else is derived from it: draw settings,
    // the write, the repaint and the changed mark.
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return;
    }
    const int s = apcModeSwitch->selectedSegment();
    const FunctionItem current = keyboard->apcFunction;
    // Choosing the mode already in force stops here, so it causes no write and no changed mark.
    if ((current == FunctionItem::Collective && s == 0) ||
        (current == FunctionItem::Separate1 && s == 1) ||
        (current == FunctionItem::Separate2 && s == 2)) {
        return;
    }
    if (s == 0) {
        keyboard->apcFunction = FunctionItem::Collective;
        // While a separate set is active, the level buttons pick a level without storing it in
        // apcLevel. On the way back to the all-keys mode the button for the stored level is
        // therefore checked again, before the draw settings read the colour from it.
        set_ApcLevelControl_Select(keyboard->apcLevel);
    } else if (s == 1 || s == 2) {
        keyboard->apcFunction = separate(s - 1);
    }
    setApcDrawSettings(keyboard->apcFunction);
    applyApcLevel(*keyboard);
    redraw();
    markChanged();
}

void PanelApcController::changeApcModeIndivSwitch() {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return;
    }
    const int s = apcModeIndivSwitch->selectedSegment();
    // In a mode outside the four sets setIndex() gives -1, so choosing any of the four segments
    // then counts as a change.
    if (s == setIndex(keyboard->apcFunction)) {
        return;
    }
    if (s >= 0 && s < 4) {
        keyboard->apcFunction = separate(s);
    }
    setApcUserDrawSettings(keyboard->apcFunction);
    applyApcLevel(*keyboard);
    redraw();
    markChanged();
}

// ---- fixed levels

void PanelApcController::pushApcLevelButton(int number) {
    // The button is checked first because apclevel_SelectionChanged() derives the paint colour
    // from the checked button. `number` must be 1 to 4.
    set_ApcLevelControl_Select(kFixedLevels[number - 1]);
    apclevel_SelectionChanged(kFixedLevels[number - 1]);
}

void PanelApcController::set_ApcLevelControl_Select(ApcLevel level) {
    for (int n = 0; n < 4; ++n) {
        levelClickLayer[n]->hide();
        apcLevelImageLabel[n + 1]->hide();
    }
    setPicture(*apcLevelImage[0], AppParam::appTheme == AppTheme::Dark
                                      ? "key-0-point-dark@2x.png"
                                      : "key-0-point-light@2x.png");
    // The overlays and level captions are hidden by now. A level outside the four fixed ones ends
    // here, with the level pictures and checked buttons left as they were.
    const int chosen = fixedLevelNumber(level);
    if (chosen < 0) {
        return;
    }
    levelClickLayer[chosen]->show();
    apcLevelImageLabel[chosen + 1]->show();
    for (int n = 0; n < 4; ++n) {
        const std::string name = "apc-level-" + std::to_string(n + 1);
        setPicture(*apcLevelImage[n + 1], name + (n == chosen ? "@2x.png" : "-inactive@2x.png"));
        // Setting all four states in the loop is what makes the choice exclusive: checking one
        // button unchecks the other three.
        apcLevelButton[n]->setChecked(n == chosen);
    }
}

ApcLevel PanelApcController::get_ApcLevelControl_Select() const {
    // The checked button is the only record of the choice in a separate set. None means that no
    // button is checked.
    for (int n = 0; n < 4; ++n) {
        if (apcLevelButton[n]->isChecked()) {
            return kFixedLevels[n];
        }
    }
    return ApcLevel::None;
}

void PanelApcController::apclevel_SelectionChanged(ApcLevel level) {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard || fixedLevelNumber(level) < 0) {
        return;
    }
    const ApcLevel before = keyboard->apcLevel;
    // In the all-keys mode a button sets the level of the whole keyboard. In a separate set it
    // merely picks the level to paint with, which applyKeySelect() later gives to the selected
    // keys, so apcLevel is left alone.
    const bool collective = keyboard->apcFunction == FunctionItem::Collective;
    if (collective) {
        keyboard->apcLevel = level;
    }
    setApcDrawSettings(keyboard->apcFunction);
    // Compared with the value from before the assignment, so that choosing the same level again,
    // as initControler() does, neither writes nor marks the settings changed.
    if (collective && keyboard->apcLevel != before) {
        applyApcLevel(*keyboard);
        markChanged();
    }
    redraw();
}

// ---- user levels

void PanelApcController::pushApcUserButton(ZTApcUserButton* sender) {
    const auto found = std::find_if(apcUserControlList.begin(), apcUserControlList.end(),
                                    [sender](const auto& c) { return c.button == sender; });
    if (found != apcUserControlList.end()) {
        // The place in the list is the user level's index, needed both to check the button and to
        // store the level.
        const int i = static_cast<int>(found - apcUserControlList.begin());
        set_ApcLevelUser_Select(i);
        apcUser_SelectionChanged(i);
    }
    // With the collective switch on, a push goes further: every Button key of the current set gets
    // the chosen level at once, whether selected or not.
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard || !apcLevelAllSwitch->isChecked()) {
        return;
    }
    const ApcLevel chosen = get_ApcUserControl_Select();
    const int set = setIndex(keyboard->apcFunction);
    if (set < 0) {
        return;
    }
    bool changed = false;
    for (auto& key : keyboard->keytopList) {
        // A reference into the key's levels, one per individual set, so the assignment below
        // changes the keyboard entry itself and leaves the other sets alone.
        auto& level = key.apcLevel[static_cast<std::size_t>(set)];
        if (key.type == KeytopEntryType::Button && level != chosen) {
            level = chosen;
            changed = true;
        }
    }
    // One write covers all the keys, and none is made when each of them already had the level.
    if (changed) {
        applyApcLevel(*keyboard);
        redraw();
        markChanged();
    }
}

void PanelApcController::set_ApcLevelUser_Select(int index) {
    // Everything is cleared before the one button is checked, which keeps the choice exclusive. An
    // index out of range therefore leaves no user level chosen.
    for (auto& control : apcUserControlList) {
        control.button->setChecked(false);
        control.layer->hide();
    }
    if (index >= 0 && index < static_cast<int>(apcUserControlList.size())) {
        apcUserControlList[static_cast<std::size_t>(index)].button->setChecked(true);
        apcUserControlList[static_cast<std::size_t>(index)].layer->show();
        // Must follow setChecked(true): the picture is chosen from the checked button, and nothing
        // is drawn while none is checked.
        updateApcUserSelectImage(index);
    }
}

ApcLevel PanelApcController::get_ApcUserControl_Select() const {
    for (std::size_t i = 0; i < apcUserControlList.size() && i < 16; ++i) {
        if (apcUserControlList[i].button->isChecked()) {
            return userLevel(static_cast<int>(i));
        }
    }
    return ApcLevel::None;
}

void PanelApcController::apcUser_SelectionChanged(int index) {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard || index < 0 || index >= 16) {
        return;
    }
    // Stores the level in the entry and repaints, but sends nothing to the keyboard. Keys take the
    // level on later, through the collective switch or applyKeySelect(), and those paths do the
    // write.
    if (keyboard->apcLevel != userLevel(index)) {
        keyboard->apcLevel = userLevel(index);
        setApcUserDrawSettings(keyboard->apcFunction);
        redraw();
    }
}

void PanelApcController::updateApcUserSelectImage(int index) {
    const auto keyboard = keytop::connectedKeyboard();
    // The setting is looked up for the checked button while the picture goes to the layer at
    // `index`, so the two are expected to name the same button.
    const ApcLevel chosen = get_ApcUserControl_Select();
    if (!keyboard || chosen == ApcLevel::None) {
        return;
    }
    Q3_ApcUserCustomParam param;
    keyboard->Q3_GetApcUserCustomSetting(
        static_cast<int>(chosen) - static_cast<int>(ApcLevel::User01), param);
    const auto disc = ApcUserCustom(static_cast<int>(param.actuationPoint)).imageSelectBackground();
    if (disc) {
        apcUserControlList[static_cast<std::size_t>(index)].layer->setPixmap(
            QPixmap::fromImage(*disc));
    }
}

void PanelApcController::updateApcUserCustomControl(int index) {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard || !keyboard->keyboardSupport_3rdGenAPC ||
        keyboard->keyboardSupport_ApcUserCustom) {
        return;
    }
    Q3_ApcUserCustomParam param;
    keyboard->Q3_GetApcUserCustomSetting(index, param);
    const int a = static_cast<int>(param.actuationPoint);
    const auto& control = apcUserControlList[static_cast<std::size_t>(index)];
    if (const auto icon = ApcUserCustom::createApcImage(ApcUserCustom::apcStrokeToRGB(a, 1.0))) {
        control.button->setImage(*icon);
    }
    // The actuation point is in hundredths of a millimetre: 150 is shown as "1.5mm". One decimal
    // is kept, so the text is coarser than the stored value.
    control.label->setText(QString::asprintf("%.1f", a / 100.0) + "mm");
    setTextColour(*control.label, ApcUserCustom::apcStrokeToRGB(a, 1.0));
}

void PanelApcController::updateApcUserControllsKeyboard(int index) {
    const auto keyboard = keytop::connectedKeyboard();
    // Redoes what is derived from a level's custom setting: the highlight disc, the paint colour,
    // then the button's icon and text. The repaint comes last so that the picture uses the new
    // colour.
    updateApcUserSelectImage(index);
    if (keyboard) {
        setApcUserDrawSettings(keyboard->apcFunction);
    }
    updateApcUserCustomControl(index);
    redraw();
}

void PanelApcController::pushApcLevelAllSwitch() {
    // Turning the switch changes its picture and no key. Its state takes effect at the next push
    // of a user button.
    updateLevelAllSwitchImage();
}

void PanelApcController::pushPreviewAPC() {
    mainController_->runDialogPreview(AppParam::PreviewMode::Apc);
}

void PanelApcController::updateLevelAllSwitchImage() {
    const auto image = AppUtil::getImageLightOrDark(apcLevelAllSwitch->isChecked()
                                                        ? "icon_apc_all_eisable.png"
                                                        : "icon_apc_all_disable.png");
    if (image) {
        apcLevelAllSwitch->setImage(*image);
    }
}

// ---- the selection handed over by the keyboard picture

void PanelApcController::applyKeySelect() {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return;
    }
    // Each kind of keyboard has its own row of buttons, so the level to hand out is read from the
    // one in use.
    const ApcLevel level = keyboard->keyboardSupport_3rdGenAPC ? get_ApcUserControl_Select()
                                                               : get_ApcLevelControl_Select();
    const int set = setIndex(keyboard->apcFunction);
    // The all-keys mode has no levels per key, so a selection means nothing there.
    if (set < 0) {
        return;
    }
    bool changed = false;
    for (auto& key : keyboard->keytopList) {
        auto& keyLevel = key.apcLevel[static_cast<std::size_t>(set)];
        // Touches only selected keys of type Button whose level differs; `changed` then spares the
        // keyboard a write that would alter nothing.
        if (key.type == KeytopEntryType::Button && key.select && keyLevel != level) {
            keyLevel = level;
            changed = true;
        }
    }
    if (changed) {
        applyApcLevel(*keyboard);
        markChanged();
    }
}

// ---- what the keyboard picture paints and selects

void PanelApcController::setApcDrawSettings(FunctionItem mode) {
    switch (mode) {
        case FunctionItem::Separate1:
            AppParam::appCropMode = CropMode::AreaButton;
            AppParam::keyDrawMode = KeyDrawFrom::ApcLevelSeparate1;
            break;
        case FunctionItem::Separate2:
            AppParam::appCropMode = CropMode::AreaButton;
            AppParam::keyDrawMode = KeyDrawFrom::ApcLevelSeparate2;
            break;
        case FunctionItem::Collective:
            // In the all-keys mode keys are not picked for painting, so the crop mode is
            // MeterTarget instead of the AreaButton used for the separate sets.
            AppParam::appCropMode = CropMode::MeterTarget;
            AppParam::keyDrawMode = KeyDrawFrom::ApcLevelCollective;
            break;
        default:
            // Any other mode leaves all three AppParam values untouched, the paint colour
            // included.
            return;
    }
    // Read from the checked button, so callers that change the level must check its button before
    // calling this method.
    AppParam::paintColor = getApcColor();
}

platform::Color PanelApcController::getApcColor() const {
    const int n = fixedLevelNumber(get_ApcLevelControl_Select());
    // With no button checked the level is None, its number -1, and the clear colour is used.
    return n >= 0 ? kLevelButtonColours[n] : AppParam::ColorButtonClear;
}

void PanelApcController::setApcUserDrawSettings(FunctionItem mode) {
    AppParam::appCropMode = CropMode::AreaButton;
    const int set = setIndex(mode);
    if (set >= 0) {
        AppParam::keyDrawMode =
            static_cast<KeyDrawFrom>(static_cast<int>(KeyDrawFrom::ApcLevelSeparate1) + set);
    }
    const auto keyboard = keytop::connectedKeyboard();
    const ApcLevel chosen = get_ApcUserControl_Select();
    if (!keyboard || chosen == ApcLevel::None) {
        return;
    }
    // Back from the enum to the index 0 to 15, which selects the custom setting here and is
    // published as currentApcUser below.
    const int u = static_cast<int>(chosen) - static_cast<int>(ApcLevel::User01);
    Q3_ApcUserCustomParam param;
    keyboard->Q3_GetApcUserCustomSetting(u, param);
    AppParam::paintColor =
        ApcUserCustom::apcStrokeToRGB(static_cast<int>(param.actuationPoint), 0.5);
    AppParam::currentApcUser = u;
}

// ---- writes

void PanelApcController::applyApcLevel(KeyboardEntryQ3& keyboard) {
    // Q3_ApplyApcLevel() is given no values, so the entry must hold the new mode and levels before
    // this call. Polling is stopped around the write, and an error is logged without being passed
    // to the caller.
    keyboardWrites::withPollingStopped([&] {
        if (keyboard.Q3_ApplyApcLevel() != AppError::NoError) {
            KALVERO_LOG_INFO("Error: Q3_ApplyApcLevel");
        }
    });
}

void PanelApcController::markChanged() {
    keyboardWrites::markSettingsChanged();
}

void PanelApcController::redraw() {
    if (keyboardView != nullptr) {
        keyboardView->keyboardCropView->update();
        keyboardView->keyboardIlluminationView->update();
    }
}

// ---- the key-stroke meter

void PanelApcController::setLevel(double percent, bool isOn) {
    // Out-of-range readings (not a number among them) are held to 0-100.
    const double held = percent >= 0 ? std::min(percent, 100.0) : 0.0;
    // 100 percent gives max_level + 1, and fractions are cut off, so a step is reached only once
    // the reading covers it fully.
    const int target = static_cast<int>((max_level + 1) * held / 100);
    const int now = now_level;
    // Once the meter stands at its target nothing is posted to the main thread, which keeps a
    // steady reading from causing repaints.
    if (target == now) {
        return;
    }
    // Moves by at most 3 steps per call, so the bar glides rather than jumps. From 0 towards 10 it
    // takes four calls: 3, 6, 9, 10.
    now_level = now + std::clamp(target - now, -3, 3);
    // The work item shows the count current when it runs; it does nothing
    // once the panel is gone.
    platform::runOnMain([panel = QPointer<PanelApcController>(this), isOn] {
        if (panel.isNull()) {
            return;
        }
        const int count = panel->now_level;
        panel->setMeterValue(count);
        panel->moveMeterOnOffLabel(count, isOn);
        panel->keyStrokeMeterView->update();
    });
}

void PanelApcController::setMeterValue(int count) {
    for (int i = 0; i < static_cast<int>(meter.size()); ++i) {
        meter[static_cast<std::size_t>(i)]->layer.backgroundColor =
            platform::toQColor(i >= count ? AppParam::KeyStrokeMeterOff : segmentColour(i));
        meter[static_cast<std::size_t>(i)]->update();
    }
}

void PanelApcController::moveMeterOnOffLabel(int count, bool isOn) {
    keyStrokeMeterOnOff->setText(
        Theme::localized(isOn ? "KeyStorokeMeterON" : "KeyStorokeMeterOFF"));
    setTextColour(*keyStrokeMeterOnOff,
                  isOn ? AppParam::FontStrokeMeterOn
                       : (AppParam::appTheme == AppTheme::Dark ? AppParam::FontColorWhite
                                                               : AppParam::FontColorDarkGray1));
    // y-up, in the panel: 3 points above the first unlit segment, or the
    // bottom edge of the last one when the column is full.
    const double viewY = height() - keyStrokeMeterView->y() - keyStrokeMeterView->height();
    // Turns a segment's widget position back into the y-up coordinate of its lower edge. Segment
    // 5, which starts at 42 in the 130-point view, gives 130 - 42 - 4 = 84.
    const auto segmentY = [this](std::size_t i) {
        return keyStrokeMeterView->height() - meter[i]->y() - meter[i]->height();
    };
    const std::size_t segments = meter.size();
    // For count 5 the result lies 3 above the top edge of segment 5, which is 99 from the panel's
    // top. For count 15 there is no unlit segment, so the lower edge of segment 14 is used, at 178
    // from the top; the test also keeps the index inside the list.
    const double y = count >= 0 && static_cast<std::size_t>(count) < segments
                         ? segmentY(static_cast<std::size_t>(count)) + viewY +
                               meter[static_cast<std::size_t>(count)]->height() + 3
                         : segmentY(segments - 1) + viewY;
    // Centres the label on that height; its x position stays as it is, so it only travels up and
    // down beside the column.
    const QRectF frame(keyStrokeMeterOnOff->x(), y - keyStrokeMeterOnOff->height() / 2.0,
                       keyStrokeMeterOnOff->width(), keyStrokeMeterOnOff->height());
    keyStrokeMeterOnOff->move(platform::flipRect(frame, height()).topLeft().toPoint());
}

// ---- the user-custom editor

void PanelApcController::mouseDoubleClickApcUserButton(QWidget*) {
    // The widget passed in is not needed, because the editor opens for the button that is checked.
    showDialogApcUserCustomEditor();
}

void PanelApcController::showDialogApcUserCustomEditor() {
    const auto found = std::find_if(apcUserControlList.begin(), apcUserControlList.end(),
                                    [](const auto& c) { return c.button->isChecked(); });
    // Without a checked user button there is no level to edit, and no dialog opens.
    if (found == apcUserControlList.end()) {
        return;
    }
    DialogApcUserCustomEditor dialog;
    // Gives the dialog its way back to this panel, so it has to be set before the dialog runs. The
    // dialog lives on the stack and is gone when this method returns.
    dialog.panelController = this;
    dialog.InitDialogItem(static_cast<int>(found - apcUserControlList.begin()));
    dialog.runFromMainWindow(true);
}

}  // namespace kalvero::q3
