#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

#include "CommonSource/Controls/ZTSegmentedCell.h"

namespace kalvero {

// A rounded, clipped strip of equal segments, one of them selected; a press
// selects the segment under the pointer and sends the action.
class ZTSegmentedControl : public QWidget {
  public:
    explicit ZTSegmentedControl(QWidget* parent = nullptr);

    bool isDarkMode = false;
    // Sent with the newly selected segment.
    std::function<void(int)> action;

    void setLabels(const QStringList& labels);
    int segmentCount() const { return static_cast<int>(labels_.size()); }
    QString labelForSegment(int segment) const { return labels_.value(segment); }
    int selectedSegment() const { return selected_; }
    void setSelectedSegment(int segment);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Draws one segment; the older program's control colours them its own way.
    virtual void drawSegment(QPainter& painter, int segment);

  private:
    ZTSegmentedCell cell_;
    QStringList labels_;
    int selected_ = -1;
};

}  // namespace kalvero
