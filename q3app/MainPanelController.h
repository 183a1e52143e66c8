#pragma once

#include <QPointer>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

#include "CommonSource/Utility/KeyboardEnums.h"
#include "q3app/FunctionPanel/FunctionPanelFactory.h"
#include "q3app/PanelGroup.h"

class QPropertyAnimation;
class QWidget;

namespace kalvero {
class BackgroundView;
class ZTView;
}  // namespace kalvero

namespace kalvero::q3 {

// The strip of function panes under the keyboard: which panes the connected
// keyboard has, their places side by side, the scroll that brings the
// selected group into view, and the masks over the panes outside it.
//
// The strip is a view wider than the window, moved horizontally inside a
// clipping view; the panes are its children.
class MainPanelController {
  public:
    struct Panel {
        ZTView* view = nullptr;
        PanelGroup group = PanelGroup::MyKALVERO;
        bool enable = false;
        int size = 1;
    };

    // `strip` holds the panes; `mainWindow` gives the width the strip centres in.
    MainPanelController(QWidget& strip, const FunctionPanelPanes& panes, QWidget& mainWindow,
                        QSize minimumSize);
    ~MainPanelController();
    MainPanelController(const MainPanelController&) = delete;
    MainPanelController& operator=(const MainPanelController&) = delete;

    int currentPanelIndex = 0;
    std::vector<Panel> panels;

    // Builds the strip for no keyboard.
    void awakeFromNib();
    // Rebuilds `panels` for a keyboard of that connection type and series.
    void updateControlPanels(Q3_KeyboardRerirezType rerirezType, Q3_KeyboardSeries series);
    // Makes a group live and scrolls to it; `panelIndex` is the first of the
    // live dashboard panes (none: the first dashboard pane).
    void selectPanelGroup(PanelGroup group, std::optional<int> panelIndex, bool animation);
    // Scrolls pane `index` to the strip's left edge, then refreshes the masks.
    void movePane(int index, bool animation);
    void moveBackPanel();
    void moveNextPanel();
    void enableDisablePanel();
    void enableGroup(PanelGroup group);
    bool isEnableApcMenuItem() const;

    // The group of the current pane (the first pane's when the index is past
    // the end); none while the strip is empty.
    std::optional<PanelGroup> currentGroup() const;
    // Index of the first pane of `group`, or 0.
    int firstIndexOf(PanelGroup group) const;
    // Where the strip's left edge goes for the last scroll (animated or not).
    int stripTargetX() const { return stripTargetX_; }
    // The cover that blocks the strip while no keyboard is connected.
    const BackgroundView* notEventView() const;

  private:
    std::vector<ZTView*> allPanes() const;
    void append(ZTView* pane, PanelGroup group, int size);
    void selectDashboard(std::optional<int> panelIndex, bool animation);
    void switchToGroup(PanelGroup group);
    int dashboardCount() const;

    QWidget& strip_;
    FunctionPanelPanes panes_;
    QWidget& mainWindow_;
    QSize minimumSize_;
    QPointer<BackgroundView> notEventView_;
    std::unique_ptr<QPropertyAnimation> animation_;
    int stripTargetX_ = 0;
};

}  // namespace kalvero::q3
