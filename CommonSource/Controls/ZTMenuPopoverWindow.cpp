#include "CommonSource/Controls/ZTMenuPopoverWindow.h"

#include <memory>

#include "CommonSource/Controls/SurfaceShadow.h"
#include "CommonSource/Controls/WindowEdge.h"
#include "CommonSource/Controls/WindowShadow.h"
#include "CommonSource/Controls/ZTMenuPopoverWindowFrame.h"
#include "platform/ui/DisplaySystem.h"
#include "platform/ui/QtChild.h"

namespace kalvero {
namespace {

Qt::WindowFlags popoverFlags() {
    // A Wayland client puts a window at a point of another only as a pop-up
    // of it, which takes the keyboard while it is open, as menus do.
    if (platform::DisplaySystem::isWayland()) {
        return Qt::Popup | Qt::FramelessWindowHint;
    }
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
           Qt::WindowDoesNotAcceptFocus;
}

}  // namespace

ZTMenuPopoverWindow::ZTMenuPopoverWindow(const QSize& size)
    : QWidget(nullptr, popoverFlags()),
      frame_(platform::makeChild<ZTMenuPopoverWindowFrame>(this)) {  // owned by the window
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (platform::DisplaySystem::isWayland()) {
        // The shadow in the window's own margin, round the frame.
        const int edge = SurfaceShadow::margin();
        resize(size + QSize(2 * edge, 2 * edge));
        frame_->setGeometry(QRect(QPoint(edge, edge), size));
        platform::makeChild<SurfaceShadow>(this, *frame_);
        WindowEdge::addTo(*frame_);
        return;
    }
    resize(size);
    frame_->setGeometry(rect());
    shadow_ = std::make_unique<WindowShadow>(*this);
    WindowEdge::addTo(*this);
}

ZTMenuPopoverWindow::~ZTMenuPopoverWindow() = default;

QPoint ZTMenuPopoverWindow::contentOffset() const {
    return frame_->pos();
}

void ZTMenuPopoverWindow::setPopoverContentView(QWidget* view) {
    if (popoverContentView == view) {
        return;
    }
    const QRect area(QPoint(0, 0), view->size());
    const QPoint margin = contentOffset();
    resize(area.size() + QSize(2 * margin.x(), 2 * margin.y()));
    frame_->setGeometry(area.translated(margin));
    if (popoverContentView != nullptr) {
        popoverContentView->deleteLater();
    }
    popoverContentView = view;
    view->setParent(frame_);
    view->setGeometry(area);
    view->show();
}

}  // namespace kalvero
