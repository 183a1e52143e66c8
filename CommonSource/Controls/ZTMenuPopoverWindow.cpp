#include "CommonSource/Controls/ZTMenuPopoverWindow.h"

#include <memory>

#include "CommonSource/Controls/WindowEdge.h"
#include "CommonSource/Controls/WindowShadow.h"
#include "CommonSource/Controls/ZTMenuPopoverWindowFrame.h"
#include "platform/ui/QtChild.h"

namespace kalvero {

ZTMenuPopoverWindow::ZTMenuPopoverWindow(const QSize& size)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      frame_(platform::makeChild<ZTMenuPopoverWindowFrame>(this)) {  // owned by the window
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(size);
    frame_->setGeometry(rect());
    shadow_ = std::make_unique<WindowShadow>(*this);
    WindowEdge::addTo(*this);
}

ZTMenuPopoverWindow::~ZTMenuPopoverWindow() = default;

void ZTMenuPopoverWindow::setPopoverContentView(QWidget* view) {
    if (popoverContentView == view) {
        return;
    }
    const QRect area(QPoint(0, 0), view->size());
    resize(area.size());
    frame_->setGeometry(area);
    if (popoverContentView != nullptr) {
        popoverContentView->deleteLater();
    }
    popoverContentView = view;
    view->setParent(frame_);
    view->setGeometry(area);
    view->show();
}

}  // namespace kalvero
