/*
 * Stacks the keyboard's pictures, sizes the view to the body picture and turns pointer and drop
 * events into key selection, tool tips and keymap writes. initView() has to run before
 * updateKeyboardImage(), which centres the view in the frame taken there; the setters fill the
 * layers and updateKeyboardImage() then places them. Pointer positions are flipped to y-up by
 * modelPoint() before they are compared with key frames. The selection is held partly in the crop
 * overlay and partly as flags on the connected keyboard's keys, and the handlers look that
 * keyboard up afresh.
 */
#include "q3app/KeyboardView/KeyboardView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>

#include "CommonSource/Controls/DropShadow.h"
#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyMap.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/QtGeometry.h"
#include "q3app/KeyboardView/KeyCodeDrag.h"
#include "q3app/KeyboardView/KeyboardCropView.h"
#include "q3app/KeyboardView/KeyboardIlluminationView.h"
#include "q3app/KeyboardView/KeyboardViewDelegate.h"
#include "q3app/KeyboardView/KeyboardWrites.h"
#include "q3app/KeyboardView/KeytopGeometry.h"

namespace kalvero::q3 {
namespace {

using platform::Point;
using platform::Rect;

// Macro codes are 0x10C0 to 0x10C7; shortcut codes start at 0x10E0 and number 8 or 16, depending
// on the keyboard. Subtracting the first code gives the slot to read.
constexpr std::uint16_t kMacroFirst = 0x10C0;
constexpr std::uint16_t kShortcutFirst = 0x10E0;
constexpr double kPanelCorner = 14;

// In these modes a press captures the mouse, so that dragging goes on selecting and the release
// applies the result.
bool isCaptureMode(CropMode mode) {
    return mode == CropMode::Area || mode == CropMode::AreaButton;
}

// The individual APC set an APC function names, or -1.
int separateSet(FunctionItem function) {
    // Relies on the four functions from Separate1 on having consecutive values: Separate1 + 2
    // gives set 2, Separate1 + 4 gives -1.
    const auto first = static_cast<int>(FunctionItem::Separate1);
    const auto f = static_cast<int>(function);
    return f >= first && f < first + 4 ? f - first : -1;
}

Rect boundsOf(const QWidget& view) {
    return Rect{Point{0, 0}, platform::Size{static_cast<double>(view.width()),
                                            static_cast<double>(view.height())}};
}

}  // namespace

KeyboardView::KeyboardView(QWidget* parent)
    : QWidget(parent),
      keyboardBodyLayer(LayerImageView::makeStacked(this)),
      keyboardPanelColorLayer(LayerImageView::makeStacked(this)),
      keyboardPanelImageLayer(LayerImageView::makeStacked(this)),
      keyboardKeytopLayer(LayerImageView::makeStacked(this)),
      keyboardIlluminationView(platform::makeChild<KeyboardIlluminationView>(this)),
      keyboardCropView(platform::makeChild<KeyboardCropView>(this)) {
    // Without tracking, Qt sends moves only while a button is held, and mouseMoved() would never
    // set the cursor or the tool tip.
    setMouseTracking(true);
}

KeyboardView::~KeyboardView() {
    // The shadow belongs to the parent; it goes with the picture it shades.
    if (!bodyShadow_.isNull()) {
        // The QPointer is already null if the parent deleted the label first. Deferring the
        // deletion leaves the label in place for a parent that is just now deleting its children.
        bodyShadow_->deleteLater();
    }
}

void KeyboardView::initView() {
    // The caller sets the view's geometry before this point: updateKeyboardImage() centres the
    // picture in this width, not in the parent's.
    baseNibFrame =
        Rect{Point{static_cast<double>(x()), static_cast<double>(y())},
             platform::Size{static_cast<double>(width()), static_cast<double>(height())}};
    const QRect bounds = rect();
    keyboardBodyLayer->setGeometry(bounds);
    keyboardBodyLayer->layer.shadowOpacity = 0.8;
    keyboardBodyLayer->layer.shadowColor =
        AppParam::appTheme == AppTheme::Dark ? QColor(Qt::black) : QColor(Qt::lightGray);
    // Given y-up, like the layer frames: placeBodyShadow() negates y, so the shadow falls 3 to the
    // right and 3 down.
    keyboardBodyLayer->layer.shadowOffset = QPointF(3, -3);
    keyboardBodyLayer->layer.shadowRadius = 5;
    // Created once, however often initView() runs. A view without a parent gets no shadow, and the
    // other shadow code then does nothing.
    if (bodyShadow_.isNull() && parentWidget() != nullptr) {
        bodyShadow_ = platform::makeChild<QLabel>(parentWidget());
        bodyShadow_->setAttribute(Qt::WA_TransparentForMouseEvents);
        bodyShadow_->setScaledContents(true);
    }
    // Hands the current picture over again so that a label just created, or a changed shadow
    // colour, gets its pixmap. It has to follow the shadow settings above, which it reads.
    setBodyImage(bodyImage);
    keyboardPanelColorLayer->setGeometry(bounds);
    maskPanelLayer(*keyboardPanelColorLayer, isRoundedCorners ? kPanelCorner : 0);
    keyboardPanelImageLayer->setGeometry(bounds);
    keyboardIlluminationView->setGeometry(bounds);
    keyboardCropView->setGeometry(bounds);
    keyboardCropView->keyboardRect = boundsOf(*this);
    // Bottom to top, however often this runs.
    for (QWidget* layer : std::initializer_list<QWidget*>{
             keyboardBodyLayer, keyboardPanelColorLayer, keyboardPanelImageLayer,
             keyboardKeytopLayer, keyboardIlluminationView, keyboardCropView}) {
        layer->raise();
    }
    keyboardCropView->_indexSetToReturn.clear();
    keyboardCropView->update();
    clearKeySelect();
    setAcceptDrops(true);
}

// Changes the tint but not the layer's frame; updateKeyboardImage() sets the frame, and does so
// only while there is a colour. With none, the layer turns transparent and its old frame does no
// harm.
void KeyboardView::setPanelColor(std::optional<platform::Color> color) {
    panelColor_ = color;
    keyboardPanelColorLayer->layer.backgroundColor =
        color ? platform::toQColor(*color) : QColor(Qt::transparent);
    keyboardPanelColorLayer->update();
}

void KeyboardView::setBodyImage(std::optional<QImage> image) {
    bodyImage = std::move(image);
    keyboardBodyLayer->setPicture(bodyImage);
    if (bodyShadow_.isNull()) {
        return;
    }
    if (!bodyImage || bodyImage->isNull()) {
        bodyShadow_->setPixmap(QPixmap());
        // Forgetting the source makes the same picture get its shadow again when it returns, since
        // the label has just been emptied.
        shadowSource_ = ShadowSource{};
        return;
    }
    // Made once per picture: a live shadow effect would blur it at every repaint.
    // Every redraw of the keyboard hands the same picture over again, loaded
    // anew; the blur is the costliest step of a redraw, so an unchanged
    // picture and shadow keep the shadow already made.
    const Layer& layer = keyboardBodyLayer->layer;
    QColor colour = layer.shadowColor;
    colour.setAlphaF(static_cast<float>(layer.shadowOpacity));
    // QImage compares by content, so a newly decoded copy of the same picture counts as unchanged.
    // The shadow's offset is left out because it moves the label without altering the blur.
    const ShadowSource source{*bodyImage, colour, layer.shadowRadius};
    if (source != shadowSource_) {
        // The ratio is set on a copy, leaving bodyImage as it was handed in.
        QImage picture = *bodyImage;
        picture.setDevicePixelRatio(2);  // the body picture is drawn at twice its point size
        bodyShadow_->setPixmap(
            QPixmap::fromImage(DropShadow::of(picture, colour, layer.shadowRadius)));
        shadowSource_ = source;
    }
    // Runs even when the old shadow is kept, because the view may have moved or changed size.
    placeBodyShadow();
}

void KeyboardView::placeBodyShadow() {
    if (bodyShadow_.isNull()) {
        return;
    }
    const Layer& layer = keyboardBodyLayer->layer;
    // The label is larger than the body by this margin on all sides, to hold the blur. With a
    // margin of 10, a 400 x 150 body at (50, 0) in the parent gets a 420 x 170 label at (43, -7),
    // the offset of 3 included.
    const int pad = DropShadow::padding(layer.shadowRadius, 1);
    const QPoint offset(static_cast<int>(layer.shadowOffset.x()),
                        static_cast<int>(-layer.shadowOffset.y()));
    bodyShadow_->setGeometry(QRect(pos() + keyboardBodyLayer->pos(), keyboardBodyLayer->size())
                                 .adjusted(-pad, -pad, pad, pad)
                                 .translated(offset));
    // stackUnder() works between siblings, which is why the label is a child of the view's parent.
    // Raised above the view, it would cover the picture.
    bodyShadow_->stackUnder(this);
}

void KeyboardView::setPanelImage(std::optional<QImage> image) {
    panelImage = std::move(image);
    keyboardPanelImageLayer->setPicture(panelImage);
}

void KeyboardView::setKeytopImage(std::optional<QImage> image) {
    keytopImage = std::move(image);
    keyboardKeytopLayer->setPicture(keytopImage);
}

void KeyboardView::placeLayer(QWidget& layer, const Rect& frame) {
    // In a view 150 high, a frame at y 6 with height 100 gets its top at 150 - 106 = 44. The flip
    // uses the view's present height, so the view must have its final size before layers are
    // placed. toRect() rounds to whole coordinates.
    layer.setGeometry(platform::flipRect(platform::toQRectF(frame), height()).toRect());
}

void KeyboardView::maskPanelLayer(LayerImageView& layer, double corner) {
    layer.layer.cornerRadius = corner;
    layer.layer.maskedCorners = Layer::kAllCorners;
    layer.update();
}

// The order matters: the view takes its size from the body picture, the body layer and overlays
// follow it, and the panel and keytop frames are then worked out from those new sizes. Without a
// body picture or a parent the view keeps its size and the rest is still placed.
void KeyboardView::updateKeyboardImage(bool, const std::optional<DrawPanelArea>& panelArea) {
    if (bodyImage && !bodyImage->isNull() && parentWidget() != nullptr) {
        // Pictures hold two pixels per point. A 1600 x 600 body in a base width of 1000 and a
        // parent 700 high gives an 800 x 300 frame at x 100, y 400, which flips to a top of 0.
        const double bw = bodyImage->width() / 2.0;
        const double bh = bodyImage->height() / 2.0;
        const Rect frame{Point{(baseNibFrame.size.width - bw) / 2, parentWidget()->height() - bh},
                         platform::Size{bw, bh}};
        setGeometry(
            platform::flipRect(platform::toQRectF(frame), parentWidget()->height()).toRect());
        for (QWidget* layer : std::initializer_list<QWidget*>{
                 keyboardBodyLayer, keyboardIlluminationView, keyboardCropView}) {
            layer->setGeometry(rect());
        }
        // Presses are tested against this rectangle, so it has to follow the new size.
        keyboardCropView->keyboardRect = boundsOf(*this);
    }
    placeBodyShadow();
    const double W = width();
    const double H = height();
    const double Wb = keyboardBodyLayer->width();
    const double Hb = keyboardBodyLayer->height();
    // Used when no panel area is given: the body less 6 points on all sides, so an 800 x 300 body
    // has a 788 x 288 panel.
    Rect panel{Point{6, 6}, platform::Size{Wb - 12, Hb - 12}};
    double corner = kPanelCorner;
    if (panelArea) {
        // The area is in body picture pixels, with y counted from the bottom edge, hence the
        // halving; the corner radius is taken as given, not halved.
        panel = Rect{Point{panelArea->x / 2, panelArea->y / 2},
                     platform::Size{panelArea->width / 2, panelArea->height / 2}};
        corner = panelArea->corner;
    }
    if (panelColor_) {
        placeLayer(*keyboardPanelColorLayer, panel);
        maskPanelLayer(*keyboardPanelColorLayer, isRoundedCorners ? corner : 0);
    }
    if (panelImage) {
        placeLayer(*keyboardPanelImageLayer, panel);
        maskPanelLayer(*keyboardPanelImageLayer, isRoundedCorners ? corner : 0);
    }
    if (keytopImage && !keytopImage->isNull()) {
        const double kw = keytopImage->width() / 2.0;
        const double kh = keytopImage->height() / 2.0;
        // Centred across the view and on the body layer's height. When the body layer fills the
        // view, y comes to (H - kh) / 2: with H 300 and kh 260 it is 40 - 20 = 20.
        placeLayer(*keyboardKeytopLayer,
                   Rect{Point{(W - kw) / 2, (H - kh) - (Hb - kh) / 2}, platform::Size{kw, kh}});
    }
    keyboardIlluminationView->update();
}

bool KeyboardView::isTargetFnKeyInSurfaceFn(int index) const {
    const auto keyboard = keytop::connectedKeyboard();
    // The range check has to precede the list access below. A bad index gives false, the same
    // answer as an ordinary key, so false alone does not mean that a key was hit.
    if (!keyboard || AppParam::keymapDispSide != KeymapSide::Function || previewModeDraw ||
        index < 0 || index >= static_cast<int>(keyboard->keytopList.size())) {
        return false;
    }
    // Reads the normal side although the function side is shown, because the question is whether
    // this key is the one held to reach the function side. A key with no word compares unequal and
    // gives false.
    const auto normal =
        keytop::shownKeymapWord(*keyboard, keyboard->keytopList[static_cast<std::size_t>(index)],
                                AppParam::keymapDispSurface, KeymapSide::Normal);
    return normal == keytop::kFnKeyCode;
}

// ---- pointer

Point KeyboardView::modelPoint(const QPointF& position) const {
    // In a view 300 high, a Qt position with y 20 becomes y 280.
    const QPointF p = platform::flipPoint(position, height());
    return Point{p.x(), p.y()};
}

// The press handlers suspend polling on the APC tab and the release handlers resume it, so a new
// early return in a release handler must come after the resume. Without a main controller this
// does nothing.
void KeyboardView::setPolingSuspend(bool suspend) {
    if (IMainViewController* main = AppParam::mainController) {
        main->isPolingSuspend = suspend;
    }
}

void KeyboardView::clearKeySelect() {
    if (const auto keyboard = keytop::connectedKeyboard()) {
        for (auto& key : keyboard->keytopList) {
            key.select = false;
        }
    }
}

// Both records are emptied together: the crop overlay's index set and the flags on the keys.
// Clearing just one would leave them in disagreement.
void KeyboardView::clearSelection() {
    keyboardCropView->_indexSetToReturn.clear();
    keyboardCropView->update();
    clearKeySelect();
}

void KeyboardView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouseDown(modelPoint(event->position()));
    } else if (event->button() == Qt::RightButton) {
        rightMouseDown(modelPoint(event->position()));
    } else {
        // The base class ignores the event, which lets it travel on to the parent widget.
        QWidget::mousePressEvent(event);
    }
}

void KeyboardView::mouseMoveEvent(QMouseEvent* event) {
    const Point point = modelPoint(event->position());
    // For a move event button() is always NoButton, so the held buttons are read instead. A move
    // with the right button alone held does nothing.
    if ((event->buttons() & Qt::LeftButton) != 0) {
        mouseDragged(point);
    } else if (event->buttons() == Qt::NoButton) {
        mouseMoved(point);
    }
}

void KeyboardView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouseUp(event);
    } else if (event->button() == Qt::RightButton) {
        rightMouseUp(event);
    } else {
        QWidget::mouseReleaseEvent(event);
    }
}

void KeyboardView::mouseDown(const Point& point) {
    if (AppParam::functionTabSelect != FunctionTab::ApcSetting) {
        return;
    }
    setPolingSuspend(true);
    isMouseCaptured = false;
    // Comes before the checks below, so a press that selects nothing, for instance in crop mode
    // None, still empties the old selection.
    clearSelection();
    if (AppParam::appCropMode == CropMode::None ||
        !keytop::pointInRect(point, keyboardCropView->keyboardRect) ||
        AppParam::paintColor == AppParam::ColorButtonClear || !keytop::connectedKeyboard()) {
        return;
    }
    // Set before it is known whether a key was hit, so a drag can start in a gap between keys and
    // move onto them. In other crop modes the press is still passed to setCrop(), but dragging
    // adds nothing and the release applies nothing.
    isMouseCaptured = isCaptureMode(AppParam::appCropMode);
    if (keyboardCropView->setCrop(point, point)) {
        keyboardIlluminationView->update();
    }
}

void KeyboardView::mouseDragged(const Point& point) {
    if (AppParam::functionTabSelect != FunctionTab::ApcSetting || !isMouseCaptured ||
        !isCaptureMode(AppParam::appCropMode)) {
        return;
    }
    // The pointer position serves as both corners, so the drag works point by point and does not
    // span a rectangle from where it began. Unlike dragMoveEvent(), nothing is cleared first.
    keyboardCropView->setCrop(point, point);
    keyboardIlluminationView->update();
}

void KeyboardView::mouseUp(QMouseEvent* event) {
    if (AppParam::functionTabSelect != FunctionTab::ApcSetting) {
        return;
    }
    setPolingSuspend(false);
    // The delegate is called while the keys' select flags are still set; clearKeySelect() below
    // wipes them, so the two must not change places. The crop overlay's index set is left until
    // the next press.
    if (isMouseCaptured && delegate != nullptr) {
        delegate->applyKeySelect();
    } else if (!isMouseCaptured) {
        QWidget::mouseReleaseEvent(event);
    }
    clearKeySelect();
    keyboardIlluminationView->update();
}

void KeyboardView::rightMouseDown(const Point& point) {
    if (AppParam::functionTabSelect != FunctionTab::ApcSetting) {
        return;
    }
    setPolingSuspend(true);
    isMouseCaptured = false;
    keyboardCropView->_indexSetToReturn.clear();
    keyboardCropView->update();
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard || AppParam::appCropMode == CropMode::None ||
        !keytop::pointInRect(point, keyboardCropView->keyboardRect)) {
        return;
    }
    // A key may consist of several rectangles, and a hit in one of them is enough. The first key
    // hit ends the search even if it is not a Button, in which case the metered key stays as it
    // was.
    for (const auto& key : keyboard->keytopList) {
        const bool hit = std::any_of(key.frame.begin(), key.frame.end(),
                                     [&](const Rect& r) { return keytop::pointInRect(point, r); });
        if (hit) {
            if (key.type == KeytopEntryType::Button) {
                AppParam::kyboard_ScanStroke = key.code;
                keyboardIlluminationView->update();
            }
            return;
        }
    }
}

void KeyboardView::rightMouseUp(QMouseEvent* event) {
    if (AppParam::functionTabSelect != FunctionTab::ApcSetting) {
        return;
    }
    setPolingSuspend(false);
    QWidget::mouseReleaseEvent(event);
    clearKeySelect();
    keyboardIlluminationView->update();
}

void KeyboardView::mouseMoved(const Point& point) {
    const bool overKey = keyboardCropView->indexeOfIntersectingCursolPoint(point).has_value();
    setCursor(overKey && AppParam::functionTabSelect == FunctionTab::ApcSetting
                  ? Qt::PointingHandCursor
                  : Qt::ArrowCursor);
    // toolTipOf() sets this to leave the present tip alone, whereas an empty text without it
    // removes the tip.
    bool keep = false;
    const QString tip = toolTipOf(point, keep);
    if (!keep) {
        setToolTip(tip);
    }
}

// ---- tool tips

QString KeyboardView::toolTipOf(const Point& point, bool& keep) const {
    const auto keyboard = keytop::connectedKeyboard();
    const auto index = keyboardCropView->indexeOfIntersectingPoint(point);
    if (!keyboard || !index) {
        return {};
    }
    const auto& key = keyboard->keytopList[static_cast<std::size_t>(*index)];
    // Mode and side have a preview choice of their own; the surface used below is the main
    // window's in both cases.
    const KeymapMode mode =
        previewModeDraw ? AppParam::previewDrawKeyMap : AppParam::keymapDispMode;
    const KeymapSide side =
        previewModeDraw ? AppParam::previewDrawKeyMapSide : AppParam::keymapDispSide;
    const FunctionTab tab = AppParam::functionTabSelect;
    if (tab == FunctionTab::KeyMapping && mode == KeymapMode::Remap) {
        const auto word =
            keytop::shownKeymapWord(*keyboard, key, AppParam::keymapDispSurface, side);
        if (!word || *word == 0) {
            return {};
        }
        // With 8 shortcuts, 0x10E8 lies outside the range and is named as an ordinary usage; with
        // 16 it is shortcut slot 8.
        const int shortcuts = keyboard->keyboardSupport_Shortcut16 ? 16 : 8;
        QString text;
        if (*word >= kShortcutFirst && *word < kShortcutFirst + shortcuts) {
            text = shortcutToolTipText(*word);
        } else if (*word >= kMacroFirst && *word < kMacroFirst + 8) {
            text = macroToolTipText(*word);
        }
        // The text is also empty for a shortcut none of whose keys has a name, so that case falls
        // back to the code's own name.
        return text.isEmpty() ? QString::fromStdString(KeyMap::usage2text(*word)) : text;
    }
    if (tab == FunctionTab::ApcSetting) {
        const int set = separateSet(keyboard->apcFunction);
        if (set < 0 || key.type != KeytopEntryType::Button) {
            // The APC function in use is not one of the individual sets, or this is no Button key,
            // so there is no new tip and the old one stays.
            keep = true;
            return {};
        }
        // Only a user-custom level has a distance of its own to show.
        const auto level = static_cast<int>(key.apcLevel[static_cast<std::size_t>(set)]) -
                           static_cast<int>(ApcLevel::User01);
        // Levels are counted from User01, so User01 + 3 reads custom setting 3; anything outside 0
        // to 15 is not a user level. A negative table index also means no tip.
        if (key.tableIndex() < 0 || level < 0 || level > 15) {
            return {};
        }
        Q3_ApcUserCustomParam param;
        keyboard->Q3_GetApcUserCustomSetting(level, param);
        // The value is in hundredths of a millimetre: 120 shows as "1.2mm".
        return QString::asprintf("%0.1fmm", static_cast<double>(param.actuationPoint) / 100);
    }
    return {};
}

// Relies on toolTipOf() having checked the keyboard and the code's range. 0x10E3 reads slot 3, and
// the names are joined with the modifiers ahead of the key.
QString KeyboardView::shortcutToolTipText(int keycode) const {
    const auto keyboard = keytop::connectedKeyboard();
    Q3_ShortcutKeyParam param;
    keyboard->Q3_GetShortcutKeySettings(keycode - kShortcutFirst, param);
    const bool jis = AppUtil::isJisKeyboardLayout(keyboard->productID(), keyboard->vendorID(),
                                                  keyboard->keyboardLanguagType);
    std::vector<std::uint16_t> usages;
    if (param.keyModifier != 0) {
        usages = KeyMap::modikey2usages(param.keyModifier);
    }
    if (param.keyCode != 0) {
        usages.push_back(static_cast<std::uint16_t>(param.keyCode));
    }
    // Held in a local because item points into this list after the search has ended.
    const auto functionItems = KeyMap::functionItems();
    QStringList names;
    for (const std::uint16_t usage : usages) {
        const auto matches = [usage](const KeyMapItem& item) { return item.usage == usage; };
        const KeyMapItem* item = nullptr;
        // The general list is searched first, so its entry wins when a usage is in both.
        for (const auto* list : {&KeyMap::Items(), &functionItems}) {
            const auto found = std::find_if(list->begin(), list->end(), matches);
            if (found != list->end()) {
                item = &*found;
                break;
            }
        }
        // A usage with no key code or no name is left out of the text, not shown as a blank
        // between plus signs.
        if (item != nullptr && item->osKeycode) {
            if (const auto name = AppUtil::getKeyName(*item->osKeycode, jis)) {
                names << QString::fromStdString(*name);
            }
        }
    }
    return names.join(" + ");
}

QString KeyboardView::macroToolTipText(int keycode) const {
    MacroParam macro;
    const auto keyboard = keytop::connectedKeyboard();
    // A failed read resets the macro, so the tip is made from the code's name and a default
    // MacroParam's name, not from whatever the call left behind.
    if (keyboard->Q3_GetMacro(keycode - kMacroFirst, macro) != AppError::NoError) {
        macro = MacroParam{};
    }
    return QString::fromStdString(KeyMap::usage2text(static_cast<std::uint16_t>(keycode)) + " " +
                                  macro.name);
}

// ---- drops of assignment codes

void KeyboardView::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags started in this program: another program's "public.data"
    // must not reach the keyboard's keymap.
    if (event->source() == nullptr) {
        // Once the enter event is ignored, Qt sends this view no moves and no drop for that drag.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void KeyboardView::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
    if (AppParam::functionTabSelect != FunctionTab::KeyMapping) {
        return;
    }
    const Point point = modelPoint(event->position());
    // Emptied on every move, so that the highlight follows the pointer and keys already passed do
    // not stay marked.
    clearSelection();
    const auto index = keyboardCropView->indexeOfIntersectingPoint(point);
    // An Fn key gets no highlight because dropCode() would refuse the code there.
    if (!(index && isTargetFnKeyInSurfaceFn(*index))) {
        keyboardCropView->setCrop(point, point);
    }
    keyboardIlluminationView->update();
}

void KeyboardView::dragLeaveEvent(QDragLeaveEvent*) {
    clearSelection();
    keyboardIlluminationView->update();
}

void KeyboardView::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    performDragOperation(event->mimeData(), event->position(), event->source());
}

void KeyboardView::performDragOperation(const QMimeData* data, const QPointF& position,
                                        const QObject* source) {
    clearSelection();
    keyboardIlluminationView->update();
    // dragEnterEvent() has already turned such drags away, but this method is public and can be
    // called without it. The selection is emptied before the check, so a refused drop leaves no
    // highlight.
    if (source == nullptr || data == nullptr) {
        return;
    }
    dropCode(data->data(KeyCodeDrag::kType), modelPoint(position));
}

void KeyboardView::dropCode(const QByteArray& payload, const Point& point) {
    const auto keyboard = keytop::connectedKeyboard();
    const auto target = keyboardCropView->indexeOfIntersectingPoint(point);
    if (!keyboard || !target || isTargetFnKeyInSurfaceFn(*target)) {
        return;
    }
    // The list index finds the key, while the keymap is addressed by the key's table index; the
    // two are separate numbers, and a negative one means the key has no entry to write.
    const int index = keyboard->keytopList[static_cast<std::size_t>(*target)].tableIndex();
    const auto value = KeyCodeDrag::decode(payload);
    if (index < 0 || !value) {
        return;
    }
    // This is the first page of the shown keymap, and a page holds 16 entries: table index 37 lies
    // in page + 2, the one page sent below.
    const int page = keytop::keymapPage(AppParam::keymapDispSurface, AppParam::keymapDispSide);
    // The working copy is changed first, since the page sent to the keyboard is taken from it; if
    // that change is refused, nothing is sent. Polling is stopped around the transfer.
    if (keyboard->SetMemoryMapWord(Q3_MemorySurface::ROM, page, index, *value) ==
        AppError::NoError) {
        // A failed page write goes unreported, as the panels' writes do; the
        // page stays pending in the working copy.
        keyboardWrites::withPollingStopped(
            [&] { keyboard->_CMD_WriteWithUpdateROM(page + index / 16); });
    }
    keyboardCropView->update();
    keyboardIlluminationView->update();
    keyboardWrites::markSettingsChanged();
}

}  // namespace kalvero::q3
