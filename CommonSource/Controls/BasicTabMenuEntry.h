#pragma once

#include <QImage>
#include <QString>
#include <memory>

namespace kalvero {

template <class Words>
class BasicTabMenuView;

// One entry of a tab menu in the vocabulary `Words` (see BasicTabMenuView).
template <class Words>
struct BasicTabMenuEntry {
    using FunctionItem = typename Words::FunctionItem;
    using ButtonAssignCode = typename Words::ButtonAssignCode;

    FunctionItem function = FunctionItem::None;
    // The mouse button function of the row; the menu does not read it.
    ButtonAssignCode sssignCode = ButtonAssignCode::None;
    QString titile;
    QImage leftIcon;
    bool hasSubMenu = false;
    // The sub-menu this row opens; the entry holds it.
    std::shared_ptr<BasicTabMenuView<Words>> subMenuListView;
    // The menu one level up; not owned.
    BasicTabMenuView<Words>* parentListView = nullptr;
};

}  // namespace kalvero
