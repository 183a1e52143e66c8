#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <string>

namespace kalvero {

class LayerImageView;
class ZTSettingButton;
class ZTTextField;
class ZTView;
class onMainMenuViewDelegate;

// The main window's side menu: the user's picture and name and four menu
// buttons, each with an arrow marking the chosen entry. A press moves the mark
// and reports the index to the delegate (1 APC, 2 remap, any other the
// dashboard). The widget is the menu's view; its parts are its children.
class MainMenuViewController : public QWidget {
  public:
    explicit MainMenuViewController(QWidget* parent = nullptr);

    // Not owned: the main window.
    onMainMenuViewDelegate* delegate = nullptr;
    ZTView* mainMenuView = nullptr;
    QWidget* userImageBaseView = nullptr;
    LayerImageView* userImage = nullptr;
    ZTTextField* labelUserName = nullptr;
    std::array<ZTSettingButton*, 4> menu{};
    std::array<QLabel*, 4> menuArrow{};

    void pushMenu(int index);
    void menuSelect(int index);

    // The name under the picture.
    void showUserName(const std::string& name);
    // The user's picture, or the themed placeholder when there is none; the
    // picture shown stays when neither can be read.
    void showUserPicture();

  private:
    void buildLayout();
    void awakeFromNib();
    void menuCheckON(ZTSettingButton& button, QLabel& arrow);
    void menuCheckOFF(ZTSettingButton& button, QLabel& arrow);
};

}  // namespace kalvero
