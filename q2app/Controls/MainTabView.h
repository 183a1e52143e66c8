#pragma once

#include <QLabel>
#include <memory>

#include "CommonSource/Controls/MainTabView.h"

class QAbstractAnimation;

namespace kalvero::q2 {

// The older program's function tab: the kit's tab whose triangle mark pulses
// (opacity 0.3 to 1.0 and back, 1 s each way, endlessly) while the tab is
// active and is hidden otherwise.
class MainTabView : public kalvero::MainTabView {
  public:
    explicit MainTabView(QWidget* parent = nullptr, const QRect& frame = QRect());
    ~MainTabView() override;

    // The triangle mark; a child of the tab placed at triangleRect.
    QLabel* triangleImageView;

    // Every assignment restarts the pulse, also when the status is unchanged.
    void setTabStatus(TabStatus status);
    // The running pulse; none while the mark is hidden or there is no icon.
    const QAbstractAnimation* pulse() const { return pulse_.get(); }

  private:
    std::unique_ptr<QAbstractAnimation> pulse_;
};

}  // namespace kalvero::q2
