#pragma once

#include <QPointer>

#include "q2app/FunctionTab/FunctionTabController.h"
#include "q2app/KeyboardView/KeyboardViewDelegate.h"

namespace kalvero::q2 {

class TabMenuView;

// The actuation-level tab of the older keyboards: one level for all keys
// or a level per key, picked on the picture.
class FunctionApcSettingController : public FunctionTabController, public KeyboardViewDelegate {
  public:
    explicit FunctionApcSettingController(QWidget* pictureParent);

    void initSetting() override;

    // Opens the tab's drop-down menu under its tab, or closes it when open.
    void showMenuView();
    // The tab's drop-down menu while it exists (parented to the main view).
    QPointer<TabMenuView> menuView;

    void applyKeySelect(KeyboardView* id) override;
};

}  // namespace kalvero::q2
