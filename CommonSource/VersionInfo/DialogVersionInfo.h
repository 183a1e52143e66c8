#pragma once

#include <QObject>
#include <memory>

class QLabel;
class QWidget;

namespace kalvero {

class BackgroundView;
class KeyButtons;
class ZTButton;

// The About window: the program's picture, name, version and copyright with
// an OK button that closes it, also on Return or Escape. An ordinary window,
// not run modally; the opener keeps the dialog and raises its window while
// it is open.
class DialogVersionInfo : public QObject {
  public:
    // Builds and fills the window without showing it.
    DialogVersionInfo();
    ~DialogVersionInfo() override;

    // The About window; none once OK closed it.
    QWidget* window() const { return window_.get(); }

    // Closes the window and drops it, so the next About builds a new one.
    void pushOK();

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTButton* okButton = nullptr;
    QLabel* appImageView = nullptr;
    QLabel* appLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* copyrightLabel = nullptr;

    // The opener's part: raise the open About window, else build a new one,
    // centre it on the screen and show it in front, belonging to `owner` (the
    // main window; none leaves it on its own).
    static void show(std::unique_ptr<DialogVersionInfo>& dialogVersionInfo, QWidget* owner);

  private:
    void buildLayout();

    std::unique_ptr<QWidget> window_;
    // Declared after the window, so it lets go of the window first.
    std::unique_ptr<KeyButtons> keyButtons_;
};

}  // namespace kalvero
