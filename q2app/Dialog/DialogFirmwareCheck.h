#pragma once

#include <QSize>

#include "CommonSource/Controls/ZTLinkViewDelegate.h"
#include "q2app/Dialog/Q2Dialog.h"

namespace kalvero {
class ZTLinkView;
}

namespace kalvero::q2 {

class ZTIconButton;

// The notice that the connected mouse runs an old firmware, with a link to
// the download page (opened in the browser; the notice stays). OK ends the
// run with 1; the main window ends it with closeAllWindow() when the mouse
// goes.
class DialogFirmwareCheck : public Q2Dialog, public ZTLinkViewDelegate {
  public:
    static constexpr QSize kSize{440, 200};

    DialogFirmwareCheck();
    ~DialogFirmwareCheck() override;

    // Children of window(), valid while the window exists.
    ZTIconButton* closeButton = nullptr;  // hidden
    QLabel* messageLabel = nullptr;
    ZTLinkView* downloadURLView = nullptr;

    void pushOK();
    void pushClose();
    // Opens the download page named in the text table, only an http(s) address.
    void mouseUpLinkView(QWidget* id) override;
};

}  // namespace kalvero::q2
