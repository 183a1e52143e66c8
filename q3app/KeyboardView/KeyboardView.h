#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "CommonSource/Utility/DrawPanelArea.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/ui/PictureCache.h"

class QMimeData;

namespace kalvero {
class LayerImageView;
}  // namespace kalvero

namespace kalvero::q3 {

class KeyboardCropView;
class KeyboardIlluminationView;
class KeyboardViewDelegate;

// The picture of the connected keyboard: four layers (case body, panel
// colour, panel picture, keytops) under the illumination overlay and the
// selection overlay. It is also the keys' pointer surface: presses on the APC
// tab select keys for the APC panel, a right-click picks the metered key,
// assignment codes dragged from the remap panel drop onto keys, and it shows
// the cursor and tool tips over keys.
class KeyboardView : public QWidget {
  public:
    explicit KeyboardView(QWidget* parent = nullptr);
    ~KeyboardView() override;

    // Not owned: the APC panel, which outlives its use of the view.
    KeyboardViewDelegate* delegate = nullptr;
    // Rounded panel layers; square for the Q3S series.
    bool isRoundedCorners = true;
    std::optional<QImage> bodyImage;
    std::optional<QImage> panelImage;
    std::optional<QImage> keytopImage;
    // True on the preview's picture.
    bool previewModeDraw = false;
    // The picture files this view shows, decoded once: every redraw of the
    // keyboard hands them over again.
    platform::PictureCache pictures;

    LayerImageView* keyboardBodyLayer;
    LayerImageView* keyboardPanelColorLayer;
    LayerImageView* keyboardPanelImageLayer;
    LayerImageView* keyboardKeytopLayer;
    KeyboardIlluminationView* keyboardIlluminationView;
    KeyboardCropView* keyboardCropView;

    // A press on the APC tab started a selection that its release applies.
    bool isMouseCaptured = false;
    // The view's bounds as laid out, taken by initView().
    platform::Rect baseNibFrame;

    // Lays out the layers and overlays over the view's bounds and empties the
    // selection; may run again (one of each layer stays).
    void initView();
    // The colour under the panel; none clears it.
    void setPanelColor(std::optional<platform::Color> color);
    const std::optional<platform::Color>& panelColor() const { return panelColor_; }
    // Puts a picture into its layer (none clears it) and keeps it in the
    // matching field.
    void setBodyImage(std::optional<QImage> image);
    void setPanelImage(std::optional<QImage> image);
    void setKeytopImage(std::optional<QImage> image);
    // Sizes the view to half the body picture, centred on the laid-out width
    // and at the top of its parent, lays out the layers (the panel in `panelArea`
    // of the body picture when given) and redraws the overlay. The flag is not used.
    void updateKeyboardImage(bool unused, const std::optional<DrawPanelArea>& panelArea);
    // True when the function side is shown (not on the preview) and the key
    // at that list index is Fn on the normal side: it takes no code.
    bool isTargetFnKeyInSurfaceFn(int index) const;
    // The drop of an assignment code at `position` (view coordinates): the
    // selection is emptied, and a code dragged from this program (`source`
    // set) onto a key 1-128 is written into the shown keymap and sent.
    void performDragOperation(const QMimeData* data, const QPointF& position,
                              const QObject* source);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void mouseDown(const platform::Point& point);
    void mouseDragged(const platform::Point& point);
    void mouseUp(QMouseEvent* event);
    void rightMouseDown(const platform::Point& point);
    void rightMouseUp(QMouseEvent* event);
    void mouseMoved(const platform::Point& point);
    // Writes a dropped code into the shown keymap; nothing for a malformed payload.
    void dropCode(const QByteArray& payload, const platform::Point& point);
    // The point of a view position, y-up.
    platform::Point modelPoint(const QPointF& position) const;
    // Empties the selection and every key's `select` flag.
    void clearSelection();
    void clearKeySelect();
    void setPolingSuspend(bool suspend);
    QString toolTipOf(const platform::Point& point, bool& keep) const;
    QString shortcutToolTipText(int keycode) const;
    QString macroToolTipText(int keycode) const;
    // Sets a layer's frame from a y-up rectangle.
    void placeLayer(QWidget& layer, const platform::Rect& frame);
    // The body's shadow lies beside the view, under it, in the view's parent,
    // so that it shows beyond the view's edges.
    void placeBodyShadow();
    void maskPanelLayer(LayerImageView& layer, double corner);

    // What the body's shadow was made from.
    struct ShadowSource {
        QImage picture;
        QColor colour;
        double radius = 0;
        bool operator==(const ShadowSource&) const = default;
    };

    std::optional<platform::Color> panelColor_;
    QPointer<QLabel> bodyShadow_;
    ShadowSource shadowSource_;
};

}  // namespace kalvero::q3
