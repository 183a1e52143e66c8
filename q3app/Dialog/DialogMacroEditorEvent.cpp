/*
 * Asks for one macro event in a modal dialog: a delay with its unit, or a key. The constructor
 * creates the widgets for both kinds, and initController then fills one form and hides the other's
 * widgets. In the key form, menu choices and captured key presses both end up in currentKeyUsage_,
 * after which the popup title and then the OK button are refreshed. In the delay form the text and
 * unit stay in the widgets until OK copies them into members. The dialog ends with 1 for OK and 0
 * for Cancel.
 */
#include "q3app/Dialog/DialogMacroEditorEvent.h"

#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <cstdio>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTEditMode.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/KeyMap.h"
#include "platform/ui/KeyCapture.h"
#include "platform/ui/MacKeyCode.h"
#include "platform/ui/QtChild.h"
#include "q3app/Dialog/DialogFrame.h"
#include "q3app/Dialog/DialogKeys.h"

namespace kalvero {
namespace {

constexpr int kEventWidth = 380;
constexpr int kEventHeight = 180;
constexpr int kRowTop = 70;
constexpr int kEventRowHeight = 30;
constexpr int kTimeWidth = 120;
constexpr int kUnitWidth = 130;
constexpr int kDecimalDigits = 64;
// These two indexes must match the order in which buildDelayForm adds the units, since the popup's
// index is the only record of the unit while the dialog is open.
constexpr int kMsIndex = 0;
constexpr int kSecIndex = 1;
// The limits go with the maxChar values set below: 999 needs three digits, 30 needs two. Change
// them together.
constexpr unsigned long kMostMs = 999;
constexpr unsigned long kMostSec = 30;

// Gives two digits below 0x100 and four from there on: 0x2C becomes "2C", 0x1A0 becomes "01A0". A
// 16-bit usage never needs more than four digits, so the buffer suffices.
QString hexTitle(std::uint16_t usage) {
    char text[8];
    std::snprintf(text, sizeof text, usage < 0x100 ? "%02X" : "%04X", usage);
    return QString::fromLatin1(text);
}

}  // namespace

// A missing time becomes 0 and a missing unit becomes ms. The delay form therefore opens showing 0
// with OK disabled until a positive number is entered.
DialogMacroEditorEvent::DialogMacroEditorEvent(MacroEventType type,
                                               std::optional<std::uint16_t> delaytime,
                                               std::optional<MacroEventDelayUnit> delayunit,
                                               EventMode mode)
    : ThemedDialog(QSize(kEventWidth, kEventHeight)),
      frame_(std::make_unique<DialogFrame>(window(), QSize(kEventWidth, kEventHeight),
                                           Theme::localized("MacroEventDlgOk"),
                                           Theme::localized("MacroEventDlgCancel"))),
      eventtype_(type),
      delaytime_(delaytime.value_or(0)),
      delayunit_(delayunit.value_or(MacroEventDelayUnit::ms)),
      eventmode_(mode) {
    baseView = frame_->baseView;
    closeButton = frame_->closeButton;
    okButton = frame_->okButton;
    cancelButton = frame_->cancelButton;
    titleLabel = frame_->titleLabel;
    timeEditText = platform::makeChild<ZTEditMode>(baseView);
    timeEditText->setGeometry(DialogFrame::kMargin, kRowTop, kTimeWidth, kEventRowHeight);
    timeEditText->setEditable(true);
    timeEditText->setSelectable(true);
    timeUnitPopup = platform::makeChild<ZTPopupButton>(baseView);
    timeUnitPopup->setGeometry(DialogFrame::kMargin + kTimeWidth + 12, kRowTop + 1, kUnitWidth,
                               kEventRowHeight - 2);
    // Shares its row with the time field and unit popup, so each form has to hide what it does not
    // use.
    keycodePopup = platform::makeChild<ZTPopupButton>(baseView);
    keycodePopup->setGeometry(DialogFrame::kMargin, kRowTop + 1,
                              kEventWidth - 2 * DialogFrame::kMargin, kEventRowHeight - 2);
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(okButton, cancelButton);
    // Has to follow the creation of all the widgets, because either form touches the time field
    // and both popups.
    initController();
    timeEditText->setFocus();
}

DialogMacroEditorEvent::~DialogMacroEditorEvent() = default;

void DialogMacroEditorEvent::initController() {
    if (eventtype_ == MacroEventType::delay) {
        buildDelayForm();
    } else {
        buildKeyForm();
    }
}

void DialogMacroEditorEvent::buildDelayForm() {
    titleLabel->setText(Theme::localized(eventmode_ == EventMode::edit ? "MacroEventDlgTitleEdit"
                                                                       : "MacroEventDlgTitleAdd"));
    timeEditText->editMode = kDecimalDigits;
    timeEditText->checkMultibyte = false;
    timeEditText->maxChar = delayunit_ == MacroEventDelayUnit::ms ? 3 : 2;
    timeEditText->setStringValue(QString::number(delaytime_));
    timeEditText->action = [this] { updateOKButton(); };
    QObject::connect(timeEditText, &QLineEdit::returnPressed, this, [this] { actionTextChange(); });
    timeUnitPopup->clear();
    timeUnitPopup->addItem(Theme::localized("MacroEventDlgUnitMsec"));
    timeUnitPopup->addItem(Theme::localized("MacroEventDlgUnitSec"));
    timeUnitPopup->setCurrentIndex(delayunit_ == MacroEventDelayUnit::ms ? kMsIndex : kSecIndex);
    // Qt emits activated only for a choice by the user, so setting the index from code does not
    // run the handler.
    QObject::connect(timeUnitPopup, &QComboBox::activated, this, [this] { changeTimeUnitPopup(); });
    keycodePopup->hide();
    updateOKButton();
}

void DialogMacroEditorEvent::buildKeyForm() {
    titleLabel->setText(Theme::localized("MacroEventDlgTitleAdd"));
    okButton->setEnabled(false);
    std::vector<KeyMapItem> basic;
    std::vector<KeyMapItem> modifier;
    std::vector<KeyMapItem> multimedia;
    for (const KeyMapItem& item : DialogKeys::vocabulary()) {
        // Usage 0 is left out because currentKeyUsage_ uses 0 for "no key chosen yet". Entries of
        // types not tested here get no menu item.
        if (item.type == KeyType::ALPHANUM && item.usage != 0) {
            basic.push_back(item);
        } else if (item.type == KeyType::MODIFIER) {
            modifier.push_back(item);
        } else if (item.type == KeyType::MULTI) {
            multimedia.push_back(item);
        }
    }
    auto menu = std::make_unique<QMenu>();
    createSubMenu(*menu->addMenu(Theme::localized("RemapBasic")), basic);
    createSubMenu(*menu->addMenu(Theme::localized("RemapModifier")), modifier);
    createSubMenu(*menu->addMenu(Theme::localized("RemapMultimedia")), multimedia);
    keycodePopup->setPopupMenu(std::move(menu));
    // The title has to be set before updateOKButton, which reads it to decide whether a key is
    // chosen.
    updateKeycodePopupTitle();
    updateOKButton();
    timeEditText->hide();
    timeUnitPopup->hide();
    // Pressing a key chooses it, Return and Escape included: they are the
    // event's keys here, not answers, so only the buttons end this form.
    keyMonitor_ = std::make_unique<platform::KeyCapture>(*window(), *this);
}

void DialogMacroEditorEvent::createSubMenu(QMenu& menu, const std::vector<KeyMapItem>& items) {
    const std::vector<KeyMapItem> vocabulary = DialogKeys::vocabulary();
    const auto keyboard = DialogKeys::keyboard();
    for (const KeyMapItem& item : items) {
        // Matches on usage alone, so where several entries share a usage the first one decides
        // both the name and the type tested below.
        const auto entry =
            std::find_if(vocabulary.begin(), vocabulary.end(),
                         [&item](const KeyMapItem& other) { return other.usage == item.usage; });
        bool hex = entry == vocabulary.end();
        if (!hex && keyboard) {
            const auto kind = keyboard->keyboardRerirezType;
            // A Hybrid keyboard shows WIRED entries as hex, and a Wired keyboard shows WIRELESS
            // ones so. With no keyboard, an entry that was found keeps its name.
            hex = (kind == Q3_KeyboardRerirezType::Hybrid && entry->type == KeyType::WIRED) ||
                  (kind == Q3_KeyboardRerirezType::Wired && entry->type == KeyType::WIRELESS);
        }
        const QString title =
            hex ? hexTitle(item.usage) : QString::fromStdString(KeyMap::keyButtonName(*entry));
        // Copied for the lambda, which outlives the item: the lists are locals of buildKeyForm.
        const std::uint16_t usage = item.usage;
        menu.addAction(title, this, [this, usage] { clickKeyMenuItem(usage); });
    }
}

void DialogMacroEditorEvent::clickKeyMenuItem(std::uint16_t usage) {
    currentKeyUsage_ = usage;
    updateKeycodePopupTitle();
    updateOKButton();
}

void DialogMacroEditorEvent::keyDown(int keyCode) {
    // Drops keys that arrive after OK or Cancel, and keys without a name, so the earlier choice
    // stays.
    if (isWindowClose_ || !DialogKeys::keyName(keyCode)) {
        return;
    }
    currentKeyUsage_ = DialogKeys::usageOfKeyCode(keyCode);
    updateKeycodePopupTitle();
    updateOKButton();
}

// Modifier keys take the same path as ordinary ones, except the function key, which is ignored.
// The key code alone decides; the modifier mask is not consulted.
void DialogMacroEditorEvent::flagsChanged(int keyCode, std::uint32_t) {
    if (keyCode != platform::MacKeyCode::kFunction) {
        keyDown(keyCode);
    }
}

void DialogMacroEditorEvent::updateKeycodePopupTitle() {
    keycodePopup->cell().isFixedDrawTitle = true;
    keycodePopup->cell().fixedTitle =
        currentKeyUsage_ == 0 ? QString(" ")
                              : QString::fromStdString(KeyMap::usage2text(currentKeyUsage_));
    keycodePopup->update();
}

void DialogMacroEditorEvent::updateOKButton() {
    if (eventtype_ == MacroEventType::delay) {
        const auto value = timeValue();
        // Text that does not parse, such as an empty field, disables OK just as 0 does.
        okButton->setEnabled(value && *value > 0);
    } else {
        okButton->setEnabled(keycodePopup->cell().fixedTitle != QString(" "));
    }
}

std::optional<unsigned long> DialogMacroEditorEvent::timeValue() const {
    bool number = false;
    const unsigned long value = timeEditText->text().toULong(&number, 10);
    return number ? std::optional<unsigned long>(value) : std::nullopt;
}

void DialogMacroEditorEvent::setTimeText(unsigned long value) {
    timeEditText->setStringValue(QString::number(value));
    updateOKButton();
}

// Runs on Return and brings the number into the unit's range. In seconds, 45 becomes 30 and 0
// becomes 1; in ms, 0 is left alone and OK stays disabled. A valid number shorter than maxChar,
// such as 5 seconds, returns early without being selected.
void DialogMacroEditorEvent::actionTextChange() {
    const auto value = timeValue();
    if (!value) {
        return;
    }
    const bool seconds = timeUnitPopup->currentIndex() == kSecIndex;
    if (seconds && (*value > kMostSec || *value < 1)) {
        setTimeText(*value > kMostSec ? kMostSec : 1);
    } else if (!seconds && *value > kMostMs) {
        setTimeText(kMostMs);
    } else if (static_cast<std::uint64_t>(timeEditText->text().size()) < timeEditText->maxChar) {
        return;
    }
    timeEditText->selectAll();
}

void DialogMacroEditorEvent::changeTimeUnitPopup() {
    const auto value = timeValue();
    if (!value) {
        return;
    }
    if (timeUnitPopup->currentIndex() == kMsIndex) {
        if (*value > kMostMs) {
            setTimeText(kMostMs);
        }
        timeEditText->maxChar = 3;
    } else {
        // Going from 500 ms to seconds gives 30: the number is capped, not converted. The text is
        // shortened before maxChar drops to 2.
        if (*value > kMostSec) {
            setTimeText(kMostSec);
        }
        timeEditText->maxChar = 2;
    }
    timeEditText->selectAll();
}

void DialogMacroEditorEvent::pushOK() {
    if (eventtype_ == MacroEventType::delay) {
        delayunit_ = timeUnitPopup->currentIndex() == kMsIndex ? MacroEventDelayUnit::ms
                                                               : MacroEventDelayUnit::sec;
        bool number = false;
        const unsigned short value = timeEditText->text().toUShort(&number, 10);
        // toUShort fails on non-numbers and on values above 65535; delaytime_ then keeps its
        // earlier value, though the unit has already been updated.
        if (number) {
            delaytime_ = value;
        }
    }
    endModal(1);
    isWindowClose_ = true;
}

// Leaves the delay time and unit as they were, but a key already picked remains in
// currentKeyUsage_, so callers must go by the result 0.
void DialogMacroEditorEvent::pushCancel() {
    endModal(0);
    isWindowClose_ = true;
}

void DialogMacroEditorEvent::windowWillClose() {
    if (keyMonitor_) {
        // deleteLater postpones destruction to the event loop, so a monitor still delivering a key
        // is not destroyed during its own call. Releasing it first empties the pointer, which
        // prevents a second deletion. The delay form never creates one, hence the check.
        keyMonitor_.release()->deleteLater();
    }
    ThemedDialog::windowWillClose();
}

}  // namespace kalvero
