#pragma once

class QWidget;

namespace kalvero {

// The owner of a row of function tabs.
class onMainTabViewDelegate {
  public:
    virtual ~onMainTabViewDelegate() = default;
    // The tab was clicked while another function was selected.
    virtual void clickTab(QWidget* id) = 0;
    // The tab's menu triangle was clicked while its function stayed selected.
    virtual void clickTabMenuIcon(QWidget* id) = 0;
};

}  // namespace kalvero
