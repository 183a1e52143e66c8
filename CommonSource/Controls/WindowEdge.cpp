#include "CommonSource/Controls/WindowEdge.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/WindowOutline.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/CompositorWatch.h"
#include "platform/ui/QtChild.h"

namespace kalvero {
namespace {

constexpr char kEdgeName[] = "kalvero-window-edge";

}  // namespace

WindowEdge::WindowEdge(QWidget* window, bool shaded) : QWidget(window), shaded_(shaded) {
    setObjectName(kEdgeName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    platform::CompositorWatch::of(*qApp).observe(*this, [this] { follow(); });
    follow();
}

void WindowEdge::addTo(QWidget& window, bool shaded) {
    if (window.findChild<QWidget*>(kEdgeName, Qt::FindDirectChildrenOnly) == nullptr) {
        platform::makeChild<WindowEdge>(&window, shaded);
    }
}

void WindowEdge::follow() {
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

bool WindowEdge::drawsLine() const {
    // The light theme's grey shadow sets the window off; the dark theme's
    // black one is lost on a black window below.
    return !shaded_ || Theme::isDark() || !platform::CompositorWatch::of(*qApp).compositing();
}

bool WindowEdge::eventFilter(QObject* watched, QEvent* event) {
    // A view added to the window later would lie over the edge.
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        follow();
    }
    return false;
}

void WindowEdge::paintEvent(QPaintEvent*) {
    if (!drawsLine()) {
        return;
    }
    // Whole pixels, the outermost the window keeps where it is cut to its
    // outline: a curve drawn smooth would lose its fringe to the cut.
    QPainter painter(this);
    painter.setClipRegion(WindowOutline::edge(*parentWidget()));
    painter.fillRect(rect(),
                     Theme::color(AppParam::SeparatorColorLight, AppParam::SeparatorColorDark));
}

}  // namespace kalvero
