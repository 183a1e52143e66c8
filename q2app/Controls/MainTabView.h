#pragma once

#include <memory>

#include "CommonSource/Controls/MainTabView.h"
#include "q2app/Controls/PulseImageView.h"
#include "q2app/Utility/Q2Enums.h"

class QAbstractAnimation;

namespace kalvero::q2 {

// The older program's function tab: the kit's tab that compares itself with
// the older program's selected tab, and whose triangle mark sits at its right
// edge and pulses (opacity 0.3 to 1.0 and back, 1 s each way, endlessly)
// while the tab is active and is hidden otherwise.
class MainTabView : public kalvero::MainTabView {
  public:
    explicit MainTabView(QWidget* parent = nullptr, const QRect& frame = QRect());
    ~MainTabView() override;

    // The triangle mark; a child of the tab placed at triangleRect.
    PulseImageView* triangleImageView;

    // The function tab this tab selects, by the older program's numbering
    // (the same raw values as the kit's).
    void setFunction(FunctionTab tab);
    // The menu triangle: placed 16 points from the right edge, centred
    // vertically, and its menu area with it.
    void setTriangleIcon(const QImage& icon);
    // Every assignment restarts the pulse, also when the status is unchanged.
    void setTabStatus(TabStatus status);
    // The running pulse; none while the mark is hidden or there is no icon.
    const QAbstractAnimation* pulse() const { return pulse_.get(); }

  protected:
    kalvero::FunctionTab selectedFunction() const override;
    // The pulse runs only while the tab is on screen: a hidden row's active
    // tab would otherwise wake the program for every frame of it.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    std::unique_ptr<QAbstractAnimation> pulse_;
};

}  // namespace kalvero::q2
