#pragma once

#include <QObject>
#include <QPointer>

#include "q2app/KeyboardView/KeyboardView.h"

namespace kalvero::q2 {

// What the main window asks of every setting tab: the picture it shows and
// the reading of its controls from the connected device. The main window owns
// the tabs; each tab's picture lives in the window's body.
class FunctionTabController : public QObject {
  public:
    // `pictureParent`: the main window's body, which owns the picture.
    explicit FunctionTabController(QWidget* pictureParent);
    ~FunctionTabController() override;

    // The tab's picture; none once the window has gone.
    KeyboardView* keyboardView() const { return keyboardView_.data(); }

    // Loads the tab's controls from the connected device, leaving
    // AppParam::keyboardSettingsChanged as it was.
    virtual void initSetting();
    // Closes the tab's open menus (drop-down menu, pop-ups), clearing their
    // rows' hover, selection and check marks; nothing when none is open. The
    // main window calls it before it connects, disconnects, sends or opens
    // another window.
    virtual void closeMenuViews() {}
    // The tab's picture comes into view or leaves it.
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}

  private:
    QPointer<KeyboardView> keyboardView_;
};

}  // namespace kalvero::q2
