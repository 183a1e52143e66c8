#pragma once

#include <QUrl>
#include <functional>
#include <memory>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTLinkViewDelegate.h"

class QLabel;

namespace kalvero {

class BackgroundView;
class DialogFrame;
class ZTButton;
class ZTIconButton;
class ZTLinkView;

// The notice that a firmware update exists for the keyboard, with a link to
// the download page (opened in the browser; the notice stays) and OK. Ends
// with 1 for OK, 0 for the close button or unplugging.
class DialogFirmwareCheck : public ThemedDialog, public ZTLinkViewDelegate {
  public:
    DialogFirmwareCheck();
    ~DialogFirmwareCheck() override;

    void pushOK();
    void pushClose();
    void mouseUpLinkView(QWidget* id) override;

    // How a web address is opened: the user's browser (tests watch it).
    static inline std::function<void(const QUrl&)> openUrl;

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* okButton = nullptr;
    QLabel* messageLabel = nullptr;
    ZTLinkView* downloadURLView = nullptr;

  private:
    std::unique_ptr<DialogFrame> frame_;
};

}  // namespace kalvero
