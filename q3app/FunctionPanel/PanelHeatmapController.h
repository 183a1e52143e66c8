#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "q3app/FunctionPanel/IPanelHeatmapController.h"

#include "q3app/FunctionPanel/KeyRankEntry.h"

namespace kalvero {
class KeyboardEntryQ3;
class ZTButton;
class ZTTableView;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

class HeatmapRankModel;
class IPanelHost;

// The heat-map panel of the dashboard: the ranking of the keyboard's key-press
// counters (RAM pages 128 to 143) with the names of the keys on the shown
// keymap surface, their total, the counters' reset and the heat-map preview.
// The keyboard picture draws the same counters; the panel only has it redrawn.
class PanelHeatmapController : public QObject, public IPanelHeatmapController {
  public:
    // Builds the panel's view in `pane`. Without `mainController` the panel
    // asks the main window registered in AppParam (MainWindowPanelHost).
    explicit PanelHeatmapController(QWidget* pane, IPanelHost* mainController = nullptr);
    ~PanelHeatmapController() override;

    QWidget* view() const { return view_; }
    // The keyboard picture whose overlays show the same counters; set by the
    // main window.
    void setKeyboardView(QWidget* view) { keyboardView_ = view; }
    QWidget* keyboardView() const override { return keyboardView_; }
    void Update_KeyCount() override;

    // Once per connection: re-reads the counters and shows them.
    void initControler() override;

    void keyCountResetButton_Click();
    void previewButton_Click();

    // The font of a cell's text: the system font from 10.5 points down in
    // steps of 0.1 until the text fits the column's width less 8, at least 6.
    static QFont adjustFontSizeForCell(const QString& text, double columnWidth);

    const std::vector<KeyRankEntry>& dispKeyrank() const;
    const std::set<int>& keptSelection() const { return indexSet_; }

    ZTTextField* heatmapTitleLabel = nullptr;
    ZTTextField* keystrokeLabel = nullptr;
    ZTTextField* keyCountLabel = nullptr;
    ZTButton* buttonPreview_HeatMap = nullptr;
    ZTButton* keyCountResetButton = nullptr;
    ZTTableView* keyCountList = nullptr;

  private:
    void viewDidLoad();
    void keepSelection();
    void restoreSelection();
    void redrawKeyboardView();
    std::shared_ptr<KeyboardEntryQ3> keyboard() const;

    QPointer<QWidget> view_;  // goes with the panel or with its pane
    QPointer<QWidget> keyboardView_;
    std::unique_ptr<IPanelHost> ownHost_;  // when no host was given
    IPanelHost* mainController_;           // the main window, not owned
    HeatmapRankModel* model_ = nullptr;    // owned by the table
    std::set<int> indexSet_;
    bool restoring_ = false;
};

}  // namespace kalvero::q3
