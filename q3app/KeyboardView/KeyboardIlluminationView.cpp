/*
 * Each repaint looks up the connected keyboard anew, draws the labels and then adds at most one
 * colour layer, picked by the function tab shown in AppParam. Nothing is cached between repaints,
 * so a changed setting appears once update() is called.
 */
#include "q3app/KeyboardView/KeyboardIlluminationView.h"

#include <QPainter>

#include "CommonSource/Utility/AppParam.h"
#include "q3app/KeyboardView/DrawKeytopApc.h"
#include "q3app/KeyboardView/DrawKeytopHeatmap.h"
#include "q3app/KeyboardView/DrawKeytopReampHighlight.h"
#include "q3app/KeyboardView/DrawKeytopText.h"
#include "q3app/KeyboardView/KeytopGeometry.h"

namespace kalvero::q3 {

KeyboardIlluminationView::KeyboardIlluminationView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void KeyboardIlluminationView::paintEvent(QPaintEvent*) {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(0, 0, width(), height());
    // Labels first: the colour layers are painted over them.
    DrawKeytopText(keyboard, previewModeDraw).draw(painter, bounds);
    // Can be true on the preview alone. It drops the APC colours when previewMode is Apc and the
    // heat map when previewMode is Heatmap; with another previewMode the tab's layer is still
    // painted, and the remap highlight never looks at it.
    const bool keyColoursOff = previewModeDraw && !AppParam::previewDrawKeyColor;
    switch (AppParam::functionTabSelect.load()) {
        case FunctionTab::ApcSetting:
            if (!(keyColoursOff && AppParam::previewMode == AppParam::PreviewMode::Apc)) {
                DrawKeytopApc(keyboard).draw(painter, bounds);
            }
            break;
        case FunctionTab::KeyMapping:
            DrawKeytopReampHighlight(keyboard).draw(painter, bounds);
            break;
        case FunctionTab::MyKalvero:
            if (!(keyColoursOff && AppParam::previewMode == AppParam::PreviewMode::Heatmap)) {
                DrawKeytopHeatmap heatmap(keyboard);
                heatmap.heatmapEllipseW = 54;
                heatmap.draw(painter, bounds);
            }
            break;
        default:
            break;
    }
}

}  // namespace kalvero::q3
