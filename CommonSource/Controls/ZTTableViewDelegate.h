#pragma once

class QKeyEvent;

namespace kalvero {

// Hears every key press of a themed table, after the table handled it.
class ZTTableViewDelegate {
  public:
    virtual ~ZTTableViewDelegate() = default;
    virtual void keyDownTableView(const QKeyEvent& event) = 0;
};

}  // namespace kalvero
