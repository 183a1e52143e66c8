#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "q3app/FunctionPanel/IPanelWirelessController.h"

namespace kalvero {
class KeyboardEntryQ3;
class ZTButton;
class ZTCheckView;
class ZTPopupButton;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

class IPanelHost;

// The wireless panel of the dashboard (Hybrid keyboards): the eco mode (ROM
// page 52) and its custom setting (page 54), and the four pairing slots with
// their names (pages 41 to 44), pairing state (RAM item 158) and the slot
// last connected (RAM item 160).
class PanelWirelessController : public QObject, public IPanelWirelessController {
  public:
    // Builds the panel's view in `pane`. Without `mainController` the panel
    // asks the main window registered in AppParam (MainWindowPanelHost).
    explicit PanelWirelessController(QWidget* pane, IPanelHost* mainController = nullptr);
    ~PanelWirelessController() override;

    QWidget* view() const { return view_; }

    void initControler() override;
    // Redraws the slots from pairingInfo, lastRerirezed and info1 to info4.
    void Update_PairingSlotInfo();
    // Takes the readings of a polling pass (pairing state, slot connected
    // last, the four names), handed over by value on the main thread, and
    // redraws the slots from them.
    void Update_PairingSlotInfo(const WirelessSlotState& state) override;

    void ecoMode_SelectionChanged(int index);
    void pushEcoCustomButton();
    // `sender` is one of the four edit buttons.
    void pushEditButton(QWidget* sender);

    // Main-thread state: filled by the panel and by the polling's hand-over.
    int lastRerirezed = -1;
    QString info1, info2, info3, info4;
    std::vector<std::uint8_t> pairingInfo;

    ZTTextField* wirelessTitle = nullptr;
    ZTTextField* ecoModelTitle = nullptr;
    ZTPopupButton* ecoModelMenu = nullptr;
    ZTButton* ecoModeCustomButton = nullptr;
    struct Slot {
        ZTTextField* title = nullptr;
        ZTCheckView* checkView = nullptr;
        ZTTextField* text = nullptr;
        ZTButton* buttonEdit = nullptr;
    };
    std::array<Slot, 4> slotRows;

    // The placeholder of an unpaired slot: seven blanks and three hyphens.
    static const QString kUnpairedName;

  private:
    QPointer<QWidget> view_;  // goes with the panel or with its pane
    void viewDidLoad();
    void selectEcomodeMenu(int index);
    // Pairing state, last slot and the names from the model's copy.
    void readSlots(KeyboardEntryQ3& keyboard);
    QString& info(std::size_t slot);
    // Holds the polling off for the eco custom write: false when the pass did
    // not end within 5 s or the keyboard was unplugged.
    bool holdPollingForWrite(const KeyboardEntryQ3& keyboard);
    std::shared_ptr<KeyboardEntryQ3> keyboard() const;

    std::unique_ptr<IPanelHost> ownHost_;  // when no host was given
    IPanelHost* mainController_;           // the main window, not owned
};

}  // namespace kalvero::q3
