#pragma once

#include <QColor>
#include <QComboBox>
#include <QMenu>
#include <functional>
#include <memory>

#include "CommonSource/Controls/ZTPopupButtonCell.h"

namespace kalvero {

// The themed pop-up menu button, drawn by its ZTPopupButtonCell.
class ZTPopupButton : public QComboBox {
  public:
    explicit ZTPopupButton(QWidget* parent = nullptr);

    ZTPopupButtonCell& cell() { return cell_; }
    // Tint of template images, fixed when the button is built.
    QColor contentTintColor;

    // A menu shown in place of the item list, for choices grouped in
    // submenus; none shows the items.
    void setPopupMenu(std::unique_ptr<QMenu> menu);
    QMenu* popupMenu() const { return popupMenu_.get(); }
    // Told just before the pop-up opens and just after it closed.
    std::function<void()> menuWillOpen;
    std::function<void()> menuDidClose;

    void showPopup() override;
    void hidePopup() override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ZTPopupButtonCell cell_;
    std::unique_ptr<QMenu> popupMenu_;
};

}  // namespace kalvero
