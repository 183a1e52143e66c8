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

    // Called when the menu opens and when it closes, however it closes (a
    // choice, Escape, a click outside, hidePopup()); each close follows one open.
    std::function<void()> menuWillOpen;
    std::function<void()> menuDidClose;

    bool isMenuOpen() const { return menuOpen_; }

    void showPopup() override;
    void hidePopup() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void menuClosed();

    ZTPopupButtonCell cell_;
    std::unique_ptr<QMenu> popupMenu_;
    bool menuOpen_ = false;
    QObject* watchedPopup_ = nullptr;  // the popup window, owned by the combo box
};

}  // namespace kalvero
