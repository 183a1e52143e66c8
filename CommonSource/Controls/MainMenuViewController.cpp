/*
 * Builds the side menu in code and keeps one of its four entries marked. The constructor's order
 * matters: buildLayout creates the children that awakeFromNib styles and menuSelect marks. A press
 * runs pushMenu, which marks the entry through menuSelect and then tells the delegate; menuSelect
 * alone moves the mark without reporting. The user's name and picture come later, by showUserName
 * and showUserPicture.
 */
#include "CommonSource/Controls/MainMenuViewController.h"

#include <QPixmap>

#include "CommonSource/Controls/Layer.h"
#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Controls/onMainMenuViewDelegate.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

constexpr int kMenuWidth = 220;
constexpr int kPicture = 120;
constexpr int kButtonTop = 200;
constexpr int kMenuButtonHeight = 44;
constexpr int kMenuFont = 14;
constexpr double kPictureCorner = 15;

}  // namespace

MainMenuViewController::MainMenuViewController(QWidget* parent) : QWidget(parent) {
    buildLayout();
    awakeFromNib();
    menuSelect(0);
}

void MainMenuViewController::buildLayout() {
    // Four rows of 44 from y 200 end at 376, and 20 more below them give a height of 396.
    resize(kMenuWidth, kButtonTop + 4 * kMenuButtonHeight + 20);
    mainMenuView = platform::makeChild<ZTView>(this);
    mainMenuView->setGeometry(rect());
    userImageBaseView = platform::makeChild<QWidget>(mainMenuView);
    // Centres the picture: (220 - 120) / 2 leaves 50 on either side.
    userImageBaseView->setGeometry((kMenuWidth - kPicture) / 2, 20, kPicture, kPicture);
    userImage = platform::makeChild<LayerImageView>(userImageBaseView);
    userImage->setGeometry(0, 0, kPicture, kPicture);
    userImage->setScaledContents(true);
    labelUserName = platform::makeChild<ZTTextField>(mainMenuView);
    labelUserName->setGeometry(10, 20 + kPicture + 10, kMenuWidth - 20, 30);
    labelUserName->setAlignment(Qt::AlignHCenter);
    const auto arrowImage = AppUtil::getImageLightOrDark("icon-menu-arrow@2x.png");
    for (int i = 0; i < 4; ++i) {
        menu[i] = platform::makeChild<ZTSettingButton>(mainMenuView);
        menu[i]->setGeometry(30, kButtonTop + i * kMenuButtonHeight, kMenuWidth - 60,
                             kMenuButtonHeight);
        // The index is captured by value, since i is gone by the time a click comes.
        connect(menu[i], &QAbstractButton::clicked, this, [this, i] { pushMenu(i); });
        menuArrow[i] = platform::makeChild<QLabel>(mainMenuView);
        // The arrow sits left of its button, centred in the row: (44 - 12) / 2 = 16, so the second
        // arrow is at y 200 + 44 + 16 = 260.
        menuArrow[i]->setGeometry(
            12, kButtonTop + i * kMenuButtonHeight + (kMenuButtonHeight - 12) / 2, 12, 12);
        if (arrowImage) {
            menuArrow[i]->setPixmap(QPixmap::fromImage(*arrowImage));
        }
    }
}

void MainMenuViewController::awakeFromNib() {
    // The picture and its frame: clear, only the top-right corner rounded; the
    // frame's shadow follows the rounded picture.
    Layer frame;
    frame.cornerRadius = kPictureCorner;
    frame.maskedCorners = Layer::kMaxXMaxYCorner;
    frame.shadowOpacity = 1.0;
    frame.shadowColor = Theme::color(SystemColor::systemGray, SystemColor::black);
    frame.shadowOffset = QPointF(0, -3);
    frame.shadowRadius = 5;
    frame.applyShadow(*userImageBaseView, true);
    // The picture is cut with the same radius and corner as the frame above, so that the shadow's
    // outline matches the visible picture; change both together.
    userImage->layer.cornerRadius = kPictureCorner;
    userImage->layer.maskedCorners = Layer::kMaxXMaxYCorner;
    if (const auto picture = AppUtil::getImageLightOrDark("user-photo-copy@2x.png")) {
        userImage->setPixmap(QPixmap::fromImage(*picture));
    }
    mainMenuView->noShadow = true;
    mainMenuView->setShadow(false);
    labelUserName->setFont(platform::UiFont::system(kMenuFont));
    labelUserName->toolTipDisplay = true;
    for (ZTSettingButton* button : menu) {
        button->setFont(platform::UiFont::system(kMenuFont));
    }
    menu[3]->supportChangeColor = false;
}

void MainMenuViewController::showUserName(const std::string& name) {
    labelUserName->setText(QString::fromStdString(name));
}

void MainMenuViewController::showUserPicture() {
    auto picture = AppUtil::getUserImage();
    if (!picture) {
        picture = AppUtil::getImageLightOrDark("user-photo-copy@2x.png");
    }
    if (picture) {
        userImage->setPixmap(QPixmap::fromImage(*picture));
    }
}

void MainMenuViewController::pushMenu(int index) {
    // The mark moves before the delegate hears of the press, so the menu already has the new entry
    // marked during clickMenu. Without a delegate only the mark moves.
    menuSelect(index);
    if (delegate != nullptr) {
        delegate->clickMenu(index);
    }
}

void MainMenuViewController::menuSelect(int index) {
    // Clearing all four first means that no caller has to know which entry was marked before.
    for (std::size_t i = 0; i < menu.size(); ++i) {
        menuCheckOFF(*menu[i], *menuArrow[i]);
    }
    // 1 to 3 mark their own entry and everything else falls back to the first, which also keeps
    // the array access in range: 2 marks entry 2, while 4 or -1 marks entry 0. pushMenu still
    // reports the index it was given.
    const int marked = index >= 1 && index <= 3 ? index : 0;
    menuCheckON(*menu[marked], *menuArrow[marked]);
}

void MainMenuViewController::menuCheckOFF(ZTSettingButton& button, QLabel& arrow) {
    // The tint stays as the last mark left it.
    button.setChecked(false);
    arrow.hide();
    button.titleColor = Theme::color(AppParam::FontColorLight, AppParam::FontColorDark);
    button.update();
}

void MainMenuViewController::menuCheckON(ZTSettingButton& button, QLabel& arrow) {
    button.setChecked(true);
    button.contentTintColor = Theme::color(AppParam::FontColorSelected);
    arrow.show();
    // The side menu's own title colour wins over the button's selection colour.
    button.titleColor = Theme::color(AppParam::FontColorCherryRed);
    button.update();
}

}  // namespace kalvero
