/*
 * Lines up the function panes on a strip and scrolls the strip to bring the chosen one into view.
 * updateControlPanels() rebuilds `panels` in display order for the connected keyboard, and
 * currentPanelIndex is a position in that list. Selecting a group sets the enable flags, then
 * movePane() scrolls and masks the disabled panes. awakeFromNib() has to run first, since it makes
 * the cover that updateControlPanels() uses.
 */
#include "q3app/MainPanelController.h"

#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Layer.h"
#include "CommonSource/Controls/MaskView.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "q3app/IMainViewControllerQ3.h"
#include "q3app/MainWindowMetrics.h"

namespace kalvero::q3 {

namespace {

constexpr int kScrollMilliseconds = 500;

}  // namespace

// The strip and the main window are held by reference, so both must outlive this controller.
MainPanelController::MainPanelController(QWidget& strip, const FunctionPanelPanes& panes,
                                         QWidget& mainWindow, QSize minimumSize)
    : strip_(strip), panes_(panes), mainWindow_(mainWindow), minimumSize_(minimumSize) {}

// Defined here, where QPropertyAnimation is a complete type, as deleting it through the unique_ptr
// needs.
MainPanelController::~MainPanelController() = default;

const BackgroundView* MainPanelController::notEventView() const {
    return notEventView_;
}

// Lists the panes whether or not the current keyboard uses them, so that hiding them all also
// reaches those left out of `panels`.
std::vector<ZTView*> MainPanelController::allPanes() const {
    return {panes_.device,   panes_.heatmap, panes_.battery, panes_.led,
            panes_.wireless, panes_.apc,     panes_.remap};
}

void MainPanelController::awakeFromNib() {
    // The cover swallows clicks on the strip while no keyboard is connected;
    // dragging it moves the window.
    notEventView_ = platform::makeChild<BackgroundView>(&strip_, strip_.rect());
    notEventView_->backgroundColor = platform::Color{0, 0, 0, 0};
    notEventView_->isMouseEvenThrough = false;
    notEventView_->isMoveWindow = true;
    // The cover only catches clicks; it never paints over the panes.
    notEventView_->setUpdatesEnabled(false);
    notEventView_->hide();
    for (ZTView* pane : allPanes()) {
        pane->layer().maskedCorners = Layer::kMinXMaxYCorner | Layer::kMaxXMaxYCorner;
        pane->layer().cornerRadius = pane->cornerRadius;
    }
    // Starts in the state without a keyboard: device, heat map, APC and remap panes under the
    // cover.
    updateControlPanels(Q3_KeyboardRerirezType::None, Q3_KeyboardSeries::None);
}

// New entries start disabled; selecting a group enables them.
void MainPanelController::append(ZTView* pane, PanelGroup group, int size) {
    panels.push_back(Panel{pane, group, false, size});
}

// Chooses the panes for a keyboard and lays them out from left to right. It resets the index but
// neither enables panes nor scrolls, so a group has to be selected afterwards.
void MainPanelController::updateControlPanels(Q3_KeyboardRerirezType rerirezType,
                                              Q3_KeyboardSeries series) {
    for (ZTView* pane : allPanes()) {
        pane->hide();
    }
    panels.clear();
    notEventView_->hide();
    currentPanelIndex = 0;

    using Type = Q3_KeyboardRerirezType;
    // The order of the appends matters: dashboard panes first, then APC, then REMAP.
    // selectDashboard() takes everything before the APC pane as the dashboard. A Hybrid Q4 gets
    // five dashboard panes, so APC is at index 5 and REMAP at 6; other Hybrids have them at 4 and
    // 5.
    append(panes_.device, PanelGroup::MyKALVERO, 1);
    append(panes_.heatmap, PanelGroup::MyKALVERO, 1);
    if (rerirezType == Type::Hybrid) {
        append(panes_.battery, PanelGroup::MyKALVERO, 1);
        if (series == Q3_KeyboardSeries::Q4) {
            append(panes_.led, PanelGroup::MyKALVERO, 1);
        }
        append(panes_.wireless, PanelGroup::MyKALVERO, 1);
    } else if (rerirezType == Type::Wired && series != Q3_KeyboardSeries::W1 &&
               series != Q3_KeyboardSeries::Y1) {
        append(panes_.led, PanelGroup::MyKALVERO, 1);
    }
    append(panes_.apc, PanelGroup::APC, 3);
    append(panes_.remap, PanelGroup::REMAP, 3);

    if (rerirezType == Type::None) {
        // Fitted again each time because the strip may have changed size since the cover was made,
        // and raised so that it lies above the panes and gets the clicks.
        notEventView_->setGeometry(strip_.rect());
        notEventView_->show();
        notEventView_->raise();
    }
    // The first pane stays where the layout put it; each following pane
    // starts one gap after the previous one's right edge.
    int right = 0;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        ZTView* pane = panels[i].view;
        if (i > 0) {
            pane->move(right + MainWindowMetrics::kPaneGap, pane->y());
        } else {
            pane->move(MainWindowMetrics::kFirstPaneX, pane->y());
        }
        pane->show();
        right = pane->x() + pane->width();
    }
}

// Gives 0 for a group that is not in the list, which is the same as the index of the first pane.
int MainPanelController::firstIndexOf(PanelGroup group) const {
    const auto it = std::find_if(panels.begin(), panels.end(),
                                 [group](const Panel& p) { return p.group == group; });
    return it == panels.end() ? 0 : static_cast<int>(it - panels.begin());
}

int MainPanelController::dashboardCount() const {
    return static_cast<int>(std::count_if(panels.begin(), panels.end(), [](const Panel& p) {
        return p.group == PanelGroup::MyKALVERO;
    }));
}

std::optional<PanelGroup> MainPanelController::currentGroup() const {
    if (panels.empty()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(currentPanelIndex);
    // An index outside the list counts as the first pane's group. A negative one becomes a huge
    // unsigned number in the cast and ends up there too.
    return index < panels.size() ? panels[index].group : panels.front().group;
}

// Adds the group's panes to the enabled ones and leaves other groups as they are; switchToGroup()
// clears them first. APC panes are switched off again when the keyboard has no support for them.
void MainPanelController::enableGroup(PanelGroup group) {
    for (Panel& panel : panels) {
        if (panel.group == group) {
            panel.enable = true;
        }
        if (panel.group == PanelGroup::APC && !isEnableApcMenuItem()) {
            panel.enable = false;
        }
    }
}

// The keyboard's own support flag decides only when a keyboard is there and the main window
// reports a device location above 0. In the other cases the answer is yes.
bool MainPanelController::isEnableApcMenuItem() const {
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    if (!keyboard) {
        return true;
    }
    const IMainViewControllerQ3* main = IMainViewControllerQ3::current();
    if (main != nullptr && main->conectDeviceLocation() > 0) {
        return keyboard->keyboardApcSupport;
    }
    return true;
}

void MainPanelController::switchToGroup(PanelGroup group) {
    for (Panel& panel : panels) {
        panel.enable = false;
    }
    enableGroup(group);
}

// `panelIndex` matters for the dashboard alone; other groups go to their first pane.
void MainPanelController::selectPanelGroup(PanelGroup group, std::optional<int> panelIndex,
                                           bool animation) {
    if (group != PanelGroup::MyKALVERO) {
        switchToGroup(group);
        movePane(firstIndexOf(group), animation);
        return;
    }
    switchToGroup(PanelGroup::MyKALVERO);
    selectDashboard(panelIndex, animation);
}

// Shows a window of at most three dashboard panes beginning at `start` and disables the rest of
// the dashboard. With five panes and a start of 1, panes 1 to 3 stay enabled while 0 and 4 are
// switched off. It relies on the whole group having been enabled just before.
void MainPanelController::selectDashboard(std::optional<int> panelIndex, bool animation) {
    const int window = std::min(dashboardCount(), 3);
    const int first = firstIndexOf(PanelGroup::MyKALVERO);
    const int apc = firstIndexOf(PanelGroup::APC);
    const int start = panelIndex.value_or(first);
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
        const bool beforeWindow = i >= first && i < start;
        const bool afterWindow = i >= start + window && i < apc;
        if (beforeWindow || afterWindow) {
            panels[static_cast<std::size_t>(i)].enable = false;
        }
    }
    movePane(start, animation);
}

void MainPanelController::movePane(int index, bool animation) {
    currentPanelIndex = index;
    if (panels.empty()) {
        return;
    }
    // Clamped for the lookup below, so an index past either end scrolls to the nearest pane.
    const auto at =
        static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(panels.size()) - 1));
    // Half of the width beyond the minimum goes to the left, which keeps the panes centred.
    // Example: window 1200, minimum 1000, first pane at x = 20, chosen pane at 700. The offset is
    // 100 - 700 = -600 and the strip goes to -580, so the chosen pane appears at 120, which is 20
    // + 100.
    const int extra = mainWindow_.width() - minimumSize_.width();
    const int offset = extra / 2 - panels[at].view->x();
    stripTargetX_ = panels.front().view->x() + offset;
    const QPoint target(stripTargetX_, 0);
    // A scroll still running would go on pulling the strip to its old target, also after a direct
    // move.
    if (animation_) {
        animation_->stop();
    }
    if (animation) {
        // No start value is set, so the scroll begins where the strip is now, even halfway through
        // an earlier one.
        animation_ = std::make_unique<QPropertyAnimation>(&strip_, "pos");
        animation_->setDuration(kScrollMilliseconds);
        animation_->setEndValue(target);
        animation_->start();
    } else {
        strip_.move(target);
    }
    // The masks change at once and do not wait for the scroll to end.
    enableDisablePanel();
}

// Rebuilds the masks from the enable flags. Old ones are removed from every pane first, so
// repeated calls do not stack them and an enabled pane is left without one.
void MainPanelController::enableDisablePanel() {
    for (const Panel& panel : panels) {
        // The kit's views carry no meta-object of their own: find the masks by type.
        const QObjectList children = panel.view->children();
        // Goes through a copy of the child list, because deleting a mask takes it out of the
        // pane's own list during the loop.
        for (QObject* child : children) {
            if (auto* mask = dynamic_cast<MaskView*>(child)) {
                // The unique_ptr deletes the mask at the end of this block.
                const std::unique_ptr<MaskView> removed(mask);
            }
        }
        if (!panel.enable) {
            auto* mask = platform::makeChild<MaskView>(
                panel.view, QRect(0, 0, panel.view->width(), panel.view->height()),
                roundCorner::top, false);
            mask->show();
            mask->raise();
        }
    }
}

// Steps right through the dashboard, APC and REMAP, then round to the dashboard again.
void MainPanelController::moveNextPanel() {
    const int c = currentPanelIndex;
    const auto group = currentGroup();
    if (!group) {
        return;
    }
    switch (*group) {
        case PanelGroup::MyKALVERO:
            // Moves one pane while the window of three has more to its right. With APC at 5, a
            // press at 0 or 1 steps on; at 2 the sum is 5, so the next stop is APC, or REMAP when
            // APC is not available.
            if (c + 3 < firstIndexOf(PanelGroup::APC)) {
                selectPanelGroup(PanelGroup::MyKALVERO, c + 1, true);
            } else {
                const PanelGroup next = isEnableApcMenuItem() ? PanelGroup::APC : PanelGroup::REMAP;
                switchToGroup(next);
                movePane(firstIndexOf(next), true);
            }
            break;
        case PanelGroup::APC:
            switchToGroup(PanelGroup::REMAP);
            movePane(firstIndexOf(PanelGroup::REMAP), true);
            break;
        case PanelGroup::REMAP:
            // No index means the first dashboard pane.
            selectPanelGroup(PanelGroup::MyKALVERO, std::nullopt, true);
            break;
    }
}

// The reverse of moveNextPanel(): from the first pane it wraps round to REMAP.
void MainPanelController::moveBackPanel() {
    const int c = currentPanelIndex;
    const auto group = currentGroup();
    if (!group) {
        return;
    }
    const bool many = dashboardCount() > 3;
    switch (*group) {
        case PanelGroup::MyKALVERO:
            if (c == 0) {
                switchToGroup(PanelGroup::REMAP);
                movePane(firstIndexOf(PanelGroup::REMAP), true);
            } else {
                selectPanelGroup(PanelGroup::MyKALVERO, c - 1, true);
            }
            break;
        case PanelGroup::APC:
            // Returns to the last window of the dashboard, not its start. With five panes APC is
            // at 5, and 5 - 3 = 2 shows panes 2 to 4. Up to three panes fit at once, so then the
            // first one will do.
            selectPanelGroup(PanelGroup::MyKALVERO, many ? std::optional<int>(c - 3) : std::nullopt,
                             true);
            break;
        case PanelGroup::REMAP:
            if (isEnableApcMenuItem()) {
                switchToGroup(PanelGroup::APC);
                movePane(firstIndexOf(PanelGroup::APC), true);
            } else {
                // One more than from APC, since REMAP lies one place further on: 6 - 4 = 2 gives
                // the same window.
                selectPanelGroup(PanelGroup::MyKALVERO,
                                 many ? std::optional<int>(c - 4) : std::nullopt, true);
            }
            break;
    }
}

}  // namespace kalvero::q3
