#pragma once

class QWidget;

namespace kalvero::q3 {

// The heat-map panel as the main window sees it.
class IPanelHeatmapController {
  public:
    virtual ~IPanelHeatmapController() = default;
    virtual void initControler() = 0;
    // Rebuilds the stroke ranking from the entry's RAM counter pages.
    virtual void Update_KeyCount() = 0;
    // The panel's keyboard picture, whose overlays the polling loop marks for
    // redisplay after a counter read; none while the panel has no picture.
    virtual QWidget* keyboardView() const = 0;
};

}  // namespace kalvero::q3
