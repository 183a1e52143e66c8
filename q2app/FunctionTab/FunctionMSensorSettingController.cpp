/*
 * Shows and changes the four DPI stages, the lift-off distance and the report rate of the open
 * mouse. A click, drag or typed number first updates the controls, then a command is sent if
 * something differs, and updateSensorSettings reads the mouse back and paints what it reports. The
 * same read runs every second while the tab shows. isPolingSuspend_ holds that timer off during a
 * drag or just after a click in a text field, and updateFlg_ stops a read from starting inside
 * another. Sending must come before reading back, or the old values would overwrite the user's
 * input.
 */
#include "q2app/FunctionTab/FunctionMSensorSettingController.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Controls/ZTMenuView.h"
#include "platform/ui/QtChild.h"
#include "q2app/Controls/TabMenuView.h"
#include "q2app/Controls/ZTTextField.h"
#include "q2app/FunctionTab/MouseTabDevice.h"
#include "q2app/FunctionTab/MouseTabLook.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {

namespace {

constexpr int kStages = 4;
// The highest value as sliders and mouse count it, from 0. The text fields show one more, so 0 to
// 119 appears as 1 to 120.
constexpr int kHighestDpi = 119;

const char* const kSwitchTitleKeys[kStages] = {"Setting1Label", "Setting2Label", "Setting3Label",
                                               "Setting4Label"};
const char* const kSwitchOnPictures[kStages] = {"KV_MOUSE_DPI-blue.png", "KV_MOUSE_DPI-green.png",
                                                "KV_MOUSE_DPI-purple.png",
                                                "KV_MOUSE_DPI-yellow.png"};
constexpr const char* kSwitchOffPicture = "KV_MOUSE_DPI-off.png";

// The digits from `i` on; returns the index behind them.
std::size_t skipDigits(const std::string& text, std::size_t i) {
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return i;
}

}  // namespace

FunctionMSensorSettingController::FunctionMSensorSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {
    buildControls();
    // The polling timer is only prepared here and starts in viewWillAppear. The next two are
    // single shots for a click in a text field: one ends the polling pause after 3 s, the other
    // reads the mouse back after 0.3 s.
    MouseTabLook::repeating(pollingTimer_, 1.0, [this] { polingDeviceTimer(); });
    MouseTabLook::singleShot(workItem_, 3.0, [this] { isPolingSuspend_ = false; });
    MouseTabLook::singleShot(delayedRead_, 0.3, [this] { updateSensorSettings(); });
    MouseTabLook::singleShot(menuOpening_, 0.1, [this] {
        // The menu can be rebuilt or gone by the time the delay ends, so it is looked up now and
        // not when the timer was started.
        if (reportDiscriptorMenuView && reportDiscriptorMenuView->popover) {
            QWidget* window = reportDiscriptorMenu_->window();
            const QPoint bottomLeft =
                reportDiscriptorMenu_->mapTo(window, QPoint(0, reportDiscriptorMenu_->height()));
            // The popover wants its height counted from the window's bottom edge, while Qt counts
            // from the top. A button ending at y 144 in a window 600 high therefore gives 456.
            reportDiscriptorMenuView->popover->displayPopoverInWindow(
                window, QPointF(bottomLeft.x(), window->height() - bottomLeft.y()), 1);
        }
    });
    keyboardView()->installEventFilter(this);
}

void FunctionMSensorSettingController::buildControls() {
    QWidget* view = keyboardView();
    sensorDPILabel_ = MouseTabLook::label(view, QRect(20, 16, 360, 24));
    for (int i = 0; i < kStages; ++i) {
        // Each stage takes two rows, and stages lie 72 apart: the third one (i = 2) has its rows
        // at 196 and 228.
        const int top = 52 + 72 * i;
        const int second = top + 32;
        Stage& stage = stages_[static_cast<std::size_t>(i)];
        stage.radio = MouseTabLook::imageButton(view, QRect(20, top, 24, 24));
        stage.switchButton = MouseTabLook::imageButton(view, QRect(50, top - 3, 122, 30));
        stage.text = MouseTabLook::child<ZTTextField>(view, QRect(180, top, 48, 24));
        stage.label = MouseTabLook::label(view, QRect(234, top, 140, 24));
        stage.down = MouseTabLook::stepButton(view, QRect(50, second, 24, 24), QStringLiteral("−"));
        stage.slider = MouseTabLook::slider(view, QRect(80, second, 250, 24), kHighestDpi);
        stage.up = MouseTabLook::stepButton(view, QRect(336, second, 24, 24), QStringLiteral("+"));
        stage.slider->installEventFilter(this);
        connect(stage.radio, &QPushButton::clicked, this,
                [this, b = stage.radio] { radio_changed(b); });
        connect(stage.switchButton, &QPushButton::clicked, this,
                [this, b = stage.switchButton] { checkSettings_Check(b); });
        connect(stage.down, &QPushButton::clicked, this,
                [this, b = stage.down] { down_Button(b); });
        connect(stage.up, &QPushButton::clicked, this, [this, b = stage.up] { up_Button(b); });
        // valueChanged also fires when code sets the value. Only the slider the user is holding
        // reports a drag; other changes must not touch the text here, since their callers do that.
        connect(stage.slider, &QSlider::valueChanged, this, [this, s = stage.slider] {
            sliderValueChanged(s, heldSlider_ == s ? SliderEvent::Dragged : SliderEvent::Other);
        });
        // textEdited fires for the user's typing but not for setText, so the corrections made in
        // controlTextDidChange do not call it again.
        connect(stage.text, &QLineEdit::textEdited, this,
                [this, f = stage.text] { controlTextDidChange(f); });
        stage.switchButton->setCheckable(true);
        stage.radio->setCheckable(true);
    }
    sensorliftOfDistanceLabel_ = MouseTabLook::label(view, QRect(640, 16, 340, 24));
    lowRadio_ = MouseTabLook::imageButton(view, QRect(640, 50, 48, 48));
    lowLabel_ = MouseTabLook::label(view, QRect(694, 62, 110, 24));
    highRadio_ = MouseTabLook::imageButton(view, QRect(810, 50, 48, 48));
    highLabel_ = MouseTabLook::label(view, QRect(864, 62, 120, 24));
    lowRadio_->setCheckable(true);
    highRadio_->setCheckable(true);
    connect(lowRadio_, &QPushButton::clicked, this, [this] { changeLowHighRadio(lowRadio_); });
    connect(highRadio_, &QPushButton::clicked, this, [this] { changeLowHighRadio(highRadio_); });
    // Stays hidden; it only marks the place whose geometry createReportDiscriptorMenu takes for
    // the menu.
    popoverView_ = MouseTabLook::child<QWidget>(view, QRect(640, 150, 240, 114));
    popoverView_->hide();
    reportDiscriptor_ = MouseTabLook::label(view, QRect(640, 116, 150, 24));
    reportDiscriptorVal_ = MouseTabLook::label(view, QRect(794, 116, 50, 24));
    reportDiscriptorUnit_ = MouseTabLook::label(view, QRect(848, 116, 60, 24));
    reportDiscriptorMenu_ = MouseTabLook::child<ZTMenuView>(view, QRect(640, 114, 240, 30));
    dpiChangeLabel_ = MouseTabLook::label(view, QRect(440, 330, 160, 20));
}

// ---- Sending a stage.

std::optional<int> FunctionMSensorSettingController::stageOf(const QWidget* control) const {
    // Knows a stage by its slider, switch or radio button only. Handlers of the text field and the
    // step buttons therefore pass the stage's slider on.
    for (int i = 0; i < kStages; ++i) {
        const Stage& s = stages_[static_cast<std::size_t>(i)];
        if (control == s.slider || control == s.switchButton || control == s.radio) {
            return i;
        }
    }
    return std::nullopt;
}

void FunctionMSensorSettingController::sendDpiSettingCommand(QWidget* sender) {
    const auto stage = stageOf(sender);
    const auto mouse = MouseTabDevice::openMouse();
    if (!stage || !mouse) {
        return;
    }
    const auto index = static_cast<std::size_t>(*stage);
    const Stage& s = stages_[index];
    // The mouse's flag is the reverse of the button: 0 means the stage is on, 1 means off.
    // updateSensorSettingsUI turns it back the same way.
    const std::uint8_t enabled = s.switchButton->isChecked() ? 0 : 1;
    const int value = s.slider->value();
    // Nothing is sent when value, flag and selected stage all match what the mouse already has.
    // Choosing another stage with unchanged values still passes, because the selection differs.
    if (mouse->dpiSettingValue[index] == value && mouse->dpiSettingEnable[index] == enabled &&
        mouse->dpiSelected == static_cast<DpiSettingNo>(*stage)) {
        return;
    }
    const AppError result = mouse->CMD_SetSensorDpiSetting(*stage, enabled, value);
    // The held values change only once the mouse has accepted the command, so after a failure the
    // comparison above still sees a difference and a retry is sent.
    if (result == AppError::NoError) {
        mouse->dpiSettingEnable[index] = enabled;
        mouse->dpiSettingValue[index] = value;
        mouse->dpiSelected = static_cast<DpiSettingNo>(*stage);
        showSliderValue(*stage);
    }
    MouseTabDevice::commandDone(result);
}

void FunctionMSensorSettingController::showSliderValue(int stage) {
    const Stage& s = stages_[static_cast<std::size_t>(stage)];
    s.text->setText(QString::number(s.slider->value() + 1));
}

// ---- The stage controls.

void FunctionMSensorSettingController::closePopovers() {
    // The menu may still be waiting for its 0.1 s delay. Without this stop it would open just
    // after everything was closed.
    menuOpening_.stop();
    if (reportDiscriptorMenuView) {
        reportDiscriptorMenuView->closeAllPopover();
    }
}

void FunctionMSensorSettingController::radio_changed(QPushButton* sender) {
    closePopovers();
    for (int i = 0; i < kStages; ++i) {
        if (stages_[static_cast<std::size_t>(i)].radio == sender) {
            // A click toggles the button; its state is the tab's to set.
            sender->setChecked(selectRadio_ == i);
            // updateDpiSelected answers false for the stage already selected, so clicking it again
            // sends nothing. The mouse is tested first, so without one the selection does not
            // move.
            if (MouseTabDevice::openMouse() && updateDpiSelected(i, true)) {
                sendDpiSettingCommand(sender);
                updateSensorSettings();
            }
            return;
        }
    }
}

// Moves the selection on screen without sending anything, and returns whether it differed from
// selectRadio_. Callers use that answer to decide if a command is due. With moveFocus false the
// focus is left to a later focusDpiSelected.
bool FunctionMSensorSettingController::updateDpiSelected(int inSelected, bool moveFocus) {
    if (inSelected == selectRadio_) {
        return false;
    }
    for (const Stage& s : stages_) {
        s.switchButton->setEnabled(true);
        setRadioImage(s.radio, false);
        MouseTabLook::setTextColour(s.label, MouseTabLook::kWhite);
    }
    if (inSelected >= 0 && inSelected < kStages) {
        const Stage& s = stages_[static_cast<std::size_t>(inSelected)];
        // The selected stage cannot be switched off, so its switch is locked while the loop above
        // has freed the others.
        s.switchButton->setEnabled(false);
        setRadioImage(s.radio, true);
        selectRadio_ = inSelected;
    }
    if (moveFocus) {
        focusDpiSelected(inSelected);
    }
    return true;
}

void FunctionMSensorSettingController::focusDpiSelected(int inSelected) {
    if (inSelected < 0 || inSelected >= kStages) {
        return;
    }
    ZTTextField* field = stages_[static_cast<std::size_t>(inSelected)].text;
    // The read-back calls this every second. Remembering the last focused field keeps it from
    // pulling the focus back and moving the cursor each time.
    if (field == nowFocusText_) {
        return;
    }
    field->setFocus(Qt::OtherFocusReason);
    field->setCursorPosition(0);
    field->deselect();
    nowFocusText_ = field;
    field->update();
}

void FunctionMSensorSettingController::setRadioImage(QPushButton* button, bool on) {
    // setChecked does not emit clicked, so painting the state does not start radio_changed or
    // changeLowHighRadio.
    button->setChecked(on);
    MouseTabLook::setPicture(button, on ? "KV_MOUSE_DPI_ON.png" : "KV_MOUSE_DPI_OFF.png");
}

void FunctionMSensorSettingController::checkSettings_Check(QPushButton* sender) {
    closePopovers();
    if (!MouseTabDevice::openMouse()) {
        return;
    }
    // The button is checkable and has already toggled when the click arrives, so both the picture
    // and the command below use the new state.
    updateCheckSetting(sender);
    sendDpiSettingCommand(sender);
    updateSensorSettings();
}

void FunctionMSensorSettingController::updateCheckSetting(QPushButton* sender) {
    for (int i = 0; i < kStages; ++i) {
        if (stages_[static_cast<std::size_t>(i)].switchButton == sender) {
            MouseTabLook::setStateImage(sender, sender->isChecked(),
                                        MouseTabLook::localized(kSwitchTitleKeys[i]),
                                        kSwitchOnPictures[i], kSwitchOffPicture);
            return;
        }
    }
}

void FunctionMSensorSettingController::sliderValueChanged(QSlider* sender, SliderEvent event) {
    closePopovers();
    const auto stage = stageOf(sender);
    if (!stage || !MouseTabDevice::openMouse()) {
        return;
    }
    switch (event) {
        case SliderEvent::Down:
            // Polling pauses while the slider is held; otherwise a read would set it back to the
            // mouse's value under the user's hand.
            isPolingSuspend_ = true;
            break;
        case SliderEvent::Up:
            showSliderValue(*stage);
            // A drag sends one command, at release. The pause ends only after the read-back, so no
            // timer tick comes in between with the old value.
            sendDpiSettingCommand(sender);
            updateSensorSettings();
            isPolingSuspend_ = false;
            break;
        case SliderEvent::Dragged:
            showSliderValue(*stage);
            // While dragging only the number follows; the mouse is not written to.
            break;
        case SliderEvent::Other:
            break;
    }
}

void FunctionMSensorSettingController::down_Button(QPushButton* sender) {
    closePopovers();
    // Serves both step buttons, as up_Button forwards here; which of the stage's two buttons was
    // clicked gives the direction.
    for (const Stage& s : stages_) {
        if (s.down == sender || s.up == sender) {
            if (!MouseTabDevice::openMouse()) {
                return;
            }
            // The slider keeps its value within its range.
            s.slider->setValue(s.slider->value() + (s.up == sender ? 1 : -1));
            s.text->setText(QString::number(s.slider->value() + 1));
            // At either end of the range the slider stays put, and then nothing is sent if the
            // stage is already the selected one.
            sendDpiSettingCommand(s.slider);
            updateSensorSettings();
            return;
        }
    }
}

void FunctionMSensorSettingController::up_Button(QPushButton* sender) {
    down_Button(sender);
}

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12, ".5" gives
// 0.5, and an empty text or a lone "-" gives 0. The number is cut out by hand because strtod on
// the whole text would also accept hexadecimal, "inf" and "nan".
double FunctionMSensorSettingController::leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t integerEnd = skipDigits(text, i);
    std::size_t end = integerEnd;
    bool digits = integerEnd > i;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = skipDigits(text, end + 1);
        // A point counts only with a digit on at least one side: "5." and ".5" are numbers, "." is
        // not.
        if (digits || fractionEnd > end + 1) {
            digits = true;
            end = fractionEnd;
        }
    }
    if (!digits) {
        return 0;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentEnd = skipDigits(text, exponent);
        // An exponent counts only when it has digits, so "1e2" gives 100 while "2e+" stays 2.
        if (exponentEnd > exponent) {
            end = exponentEnd;
        }
    }
    return std::strtod(text.substr(start, end - start).c_str(), nullptr);
}

void FunctionMSensorSettingController::controlTextDidChange(ZTTextField* field) {
    closePopovers();
    if (!field) {
        return;
    }
    // The clamp comes first, on the number as typed; only then is it converted.
    const double typed = leadingNumber(field->text().toStdString());
    // An emptied field reads as 0 and turns into "1" at once; "500" turns into "120". The
    // conversion below then starts from a number between 1 and 120.
    if (typed < 1) {
        field->setText(QStringLiteral("1"));
    } else if (typed > kHighestDpi + 1) {
        field->setText(QString::number(kHighestDpi + 1));
    }
    for (const Stage& s : stages_) {
        if (s.text == field) {
            if (!MouseTabDevice::openMouse()) {
                return;
            }
            const double value = leadingNumber(field->text().toStdString()) - 1;
            // Takes one off for the slider's count from 0 and drops the fraction: "12.7" gives
            // 11.7, so the slider goes to 11, which is shown as 12.
            s.slider->setValue(static_cast<int>(std::trunc(value)));
            sendDpiSettingCommand(s.slider);
            updateSensorSettings();
            return;
        }
    }
}

// A click in a stage's text field also selects that stage. Polling pauses meanwhile and resumes 3
// s after the last such click.
void FunctionMSensorSettingController::mouseDownTextField(ZTTextField* id) {
    if (!id) {
        return;
    }
    ZTTextField& field = *id;
    closePopovers();
    isPolingSuspend_ = true;
    // Ends the wait of an earlier click, which would otherwise lift the new pause too soon.
    workItem_.stop();
    if (!MouseTabDevice::openMouse()) {
        isPolingSuspend_ = false;
        return;
    }
    for (int i = 0; i < kStages; ++i) {
        const Stage& s = stages_[static_cast<std::size_t>(i)];
        // A radio button is enabled only while its stage is on, so a stage that is off is not
        // selected this way. updateDpiSelected comes last because it changes the selection.
        if (s.text == &field && !s.radio->isChecked() && s.radio->isEnabled() &&
            updateDpiSelected(i, false)) {
            // Disabling a field takes the keyboard focus from it. The read-back 0.3 s later gives
            // it back through focusDpiSelected, as long as nowFocusText_ still names another
            // field.
            field.setEnabled(false);
            field.setEnabled(true);
            sendDpiSettingCommand(s.radio);
            delayedRead_.start();
        }
    }
    workItem_.start();
}

// ---- Lift-off distance and report rate.

void FunctionMSensorSettingController::changeLowHighRadio(QPushButton* sender) {
    closePopovers();
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse) {
        return;
    }
    // The mouse's value is 3 for high and 2 for low.
    const int lod = sender == highRadio_ ? 3 : 2;
    // The click has toggled the checkable button even though the distance stays the same, so the
    // pair is painted again without a command.
    if (lod == rawValue(mouse->liftOffDistance)) {
        updateLoDSetting(lod);
        return;
    }
    MouseTabDevice::commandDone(mouse->CMD_SetSensorLodSetting(lod));
    updateSensorSettings();
}

void FunctionMSensorSettingController::updateLoDSetting(int lod) {
    // Exactly one of the two is shown as chosen; a value other than 2 counts as high.
    const bool low = lod == 2;
    lowRadio_->setChecked(low);
    highRadio_->setChecked(!low);
    MouseTabLook::setTextColour(lowLabel_, low ? MouseTabLook::kWhite : MouseTabLook::kGrey);
    MouseTabLook::setTextColour(highLabel_, low ? MouseTabLook::kGrey : MouseTabLook::kWhite);
    MouseTabLook::setPicture(
        lowRadio_, low ? "KV_MOUSE_LOD_LOW active.png" : "KV_MOUSE_LOD_LOW not active.png");
    MouseTabLook::setPicture(
        highRadio_, low ? "KV_MOUSE_LOD_HIGH not active.png" : "KV_MOUSE_LOD_HIGH active.png");
}

QString FunctionMSensorSettingController::getItemTitleReportDiscriptor(int pollingRate) {
    // The mouse's codes 1, 2 and 8 divide 1000 Hz: 1000, 500 and 125.
    const char* rate = pollingRate == 1 ? "1000" : pollingRate == 2 ? "500" : "125";
    return QStringLiteral("%1 %2 %3")
        .arg(MouseTabLook::localized("PollingRateLabel"), QLatin1String(rate),
             MouseTabLook::localized("PollingRateUnit"));
}

void FunctionMSensorSettingController::updatePollingRate(int pollingRate) {
    if (pollingRate == 1 || pollingRate == 2 || pollingRate == 8) {
        reportDiscriptorVal_->setText(pollingRate == 1   ? QStringLiteral("1000")
                                      : pollingRate == 2 ? QStringLiteral("500")
                                                         : QStringLiteral("125"));
    }
    const QString title = getItemTitleReportDiscriptor(pollingRate);
    // The title is set and repainted only when it differs, since this runs with every read.
    if (reportDiscriptorMenu_->title != title || reportDiscriptorMenu_->fullTitle != title) {
        reportDiscriptorMenu_->title = title;
        reportDiscriptorMenu_->fullTitle = title;
        reportDiscriptorMenu_->update();
    }
}

void FunctionMSensorSettingController::showHideReportDiscriptorItem(const MouseEntry& mouse) {
    const auto model = mouse.modelNumber();
    // The rate can be changed only through the menu, so a mouse whose model is unknown or starts
    // with "X04U" shows it as plain text. rfind with position 0 tests just the start of the name.
    const bool textOnly = !model || model->rfind("X04U", 0) == 0;
    reportDiscriptor_->setVisible(textOnly);
    reportDiscriptorVal_->setVisible(textOnly);
    reportDiscriptorUnit_->setVisible(textOnly);
    reportDiscriptorMenu_->setVisible(!textOnly);
}

void FunctionMSensorSettingController::clickMenu(ZTMenuView* id) {
    if (id != reportDiscriptorMenu_ || !MouseTabDevice::openMouse()) {
        return;
    }
    // Has to be found out before closePopovers, which hides the menu. A click on the button of an
    // open menu then only closes it.
    const bool showing = reportDiscriptorMenuView && reportDiscriptorMenuView->popover &&
                         reportDiscriptorMenuView->popover->mPopoverWindow() &&
                         reportDiscriptorMenuView->popover->mPopoverWindow()->isVisible();
    closePopovers();
    if (!showing) {
        menuOpening_.start();
    }
}

// Runs at each initSetting, so the row titles are made from the localized texts anew. The previous
// menu is closed first and deleted later by the event loop.
void FunctionMSensorSettingController::createReportDiscriptorMenu() {
    if (reportDiscriptorMenuView) {
        reportDiscriptorMenuView->closeAllPopover();
        reportDiscriptorMenuView->deleteLater();
    }
    reportDiscriptorMenuView = platform::makeChild<TabMenuView>(
        keyboardView(), popoverView_->geometry(), QPointF(0, 0), reportDiscriptorMenu_->width(),
        false, ButtonNo::None, nullptr);
    reportDiscriptorMenuView->hide();
    const std::pair<FunctionItem, int> rates[] = {
        {FunctionItem::Rate1000Hz, 1}, {FunctionItem::Rate500Hz, 2}, {FunctionItem::Rate125Hz, 8}};
    for (const auto& [function, rate] : rates) {
        TabMenuEntry entry;
        entry.function = function;
        entry.titile = getItemTitleReportDiscriptor(rate);
        reportDiscriptorMenuView->items.push_back(std::move(entry));
        reportDiscriptorMenuView->updateMenu();
        reportDiscriptorMenuView->update();
    }
    reportDiscriptorMenuView->delegate = this;
    reportDiscriptorMenuView->createPopover();
}

void FunctionMSensorSettingController::clickTabMenuItem(QWidget*, FunctionItem function) {
    closePopovers();
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse) {
        return;
    }
    // A row other than 500 Hz and 125 Hz stands for 1 kHz.
    const ReportDiscriptor rate = function == FunctionItem::Rate500Hz ? ReportDiscriptor::Fps_500kHz
                                  : function == FunctionItem::Rate125Hz
                                      ? ReportDiscriptor::Fps_125Hz
                                      : ReportDiscriptor::Fps_1kHz;
    if (rate == mouse->reportDiscriptor) {
        return;
    }
    // The menu's title follows with the next re-read.
    MouseTabDevice::commandDone(mouse->CMD_SetPoolTime(static_cast<int>(rawValue(rate))));
}

// ---- Reading the mouse.

void FunctionMSensorSettingController::updateSensorSettings() {
    // A read that is started while another is still running returns at once, so the controls are
    // not painted from a half-finished read.
    if (updateFlg_) {
        return;
    }
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse) {
        return;
    }
    updateFlg_ = true;
    // A failed read leaves the controls and the tab's picture as they are; the next timer tick
    // tries again.
    if (MouseTabDevice::readSettings(*mouse) == AppError::NoError) {
        updateSensorSettingsUI(*mouse);
        if (auto* window = IMainViewControllerQ2::current()) {
            window->setMSensorTabBodyImage(mouse->liftOffDistance);
        }
    }
    updateFlg_ = false;
}

// The order matters. updateDpiSetting sets the checked states that updateCheckSetting turns into
// pictures, and it enables the text fields, as a disabled field cannot take the focus that
// focusDpiSelected gives.
void FunctionMSensorSettingController::updateSensorSettingsUI(const MouseEntry& mouse) {
    const int selected = static_cast<int>(mouse.dpiSelected);
    updateDpiSelected(selected, false);
    for (int i = 0; i < kStages; ++i) {
        const auto index = static_cast<std::size_t>(i);
        updateDpiSetting(i, mouse.dpiSettingEnable[index] == 0, mouse.dpiSettingValue[index]);
    }
    for (const Stage& s : stages_) {
        updateCheckSetting(s.switchButton);
    }
    focusDpiSelected(selected);
    updateLoDSetting(static_cast<int>(rawValue(mouse.liftOffDistance)));
    updatePollingRate(static_cast<int>(rawValue(mouse.reportDiscriptor)));
}

void FunctionMSensorSettingController::updateDpiSetting(int stage, bool enabled,
                                                        std::int32_t value) {
    // As an unsigned number a negative value becomes huge, so this one test rejects both -1 and
    // 120. The stage then keeps what it shows.
    if (static_cast<std::uint32_t>(value) > kHighestDpi) {
        return;
    }
    const Stage& s = stages_[static_cast<std::size_t>(stage)];
    s.switchButton->setChecked(enabled);
    // A field being typed in keeps its text while the number is the same.
    const QString shown = QString::number(value + 1);
    // Compares the numbers and not the texts: with "07" typed and 6 held by the mouse, both mean 7
    // and the text stays.
    const bool typing =
        s.text->hasFocus() && leadingNumber(s.text->text().toStdString()) == value + 1;
    if (!typing && s.text->text() != shown) {
        s.text->setText(shown);
    }
    {
        // Without the blocker a changed value would reach sliderValueChanged, which closes the
        // report rate menu the user may have open.
        const QSignalBlocker quiet(s.slider);
        s.slider->setValue(value);
    }
    // The switch is left out on purpose: it must stay clickable to turn the stage on again, and
    // updateDpiSelected decides when it is locked.
    for (QWidget* control : {static_cast<QWidget*>(s.slider), static_cast<QWidget*>(s.text),
                             static_cast<QWidget*>(s.down), static_cast<QWidget*>(s.up),
                             static_cast<QWidget*>(s.radio)}) {
        control->setEnabled(enabled);
    }
}

void FunctionMSensorSettingController::initDialogItem() {
    sensorDPILabel_->setText(MouseTabLook::localized("SensorDpiSettingLabel"));
    sensorliftOfDistanceLabel_->setText(MouseTabLook::localized("SensorLoDSettingLabel"));
    dpiChangeLabel_->setText(MouseTabLook::localized("SwitchDpiLabel"));
    for (const Stage& s : stages_) {
        s.label->setText(MouseTabLook::localized("DpiUnitLabel"));
        s.text->delegate2 = this;
    }
    lowLabel_->setText(MouseTabLook::localized("LoDLow"));
    highLabel_->setText(MouseTabLook::localized("LoDHigh"));
    reportDiscriptor_->setText(MouseTabLook::localized("PollingRateLabel"));
    reportDiscriptorUnit_->setText(MouseTabLook::localized("PollingRateUnit"));
    MouseTabLook::prepareMenuButton(reportDiscriptorMenu_, this);
    createReportDiscriptorMenu();
    workItem_.stop();
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse) {
        return;
    }
    for (const MButtonEntry& button : mouse->buttonList) {
        // The label moves to the mouse's DPI button; if the list has no such button, it stays
        // where buildControls put it.
        if (button.name == "DpiSwitch") {
            MouseTabLook::placeBelowMargin(dpiChangeLabel_, button.margin);
        }
    }
    showHideReportDiscriptorItem(*mouse);
}

void FunctionMSensorSettingController::initSetting() {
    AppParam::keepingSettingsChanged([this] {
        AppParam::paintColor = AppParam::kClear;
        initDialogItem();
        const auto mouse = MouseTabDevice::openMouse();
        if (!mouse) {
            return;
        }
        mouse->loadDeviceStatus(DeviceParamPart::KeyCodeChangeStatus);
        // Paints from the values already held first, so the controls are filled even when the read
        // that follows fails.
        updateSensorSettingsUI(*mouse);
        updateSensorSettings();
    });
}

void FunctionMSensorSettingController::polingDeviceTimer() {
    // A tick during a pause is dropped, not caught up; the next one comes a second later.
    if (isPolingSuspend_) {
        return;
    }
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse || mouse->isRunRerirezing()) {
        return;
    }
    updateSensorSettings();
}

// ---- View life cycle and the sliders' mouse events.

void FunctionMSensorSettingController::viewWillAppear() {
    // Forgets the last focused field, or focusDpiSelected would take it as still focused and skip
    // it when the same stage is selected.
    nowFocusText_ = nullptr;
    pollingTimer_.start();
    if (const auto mouse = MouseTabDevice::openMouse()) {
        mouse->loadDeviceStatus(DeviceParamPart::KeyCodeChangeStatus);
        focusDpiSelected(static_cast<int>(mouse->dpiSelected));
    }
}

void FunctionMSensorSettingController::viewWillDisappear() {
    pollingTimer_.stop();
    // The delayed jobs belong to the showing tab.
    workItem_.stop();
    delayedRead_.stop();
    // workItem_ has just been stopped and can no longer end the pause, so it is ended here.
    // Otherwise polling would stay off when the tab shows again.
    isPolingSuspend_ = false;
    heldSlider_ = nullptr;
    closePopovers();
}

bool FunctionMSensorSettingController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keyboardView()) {
        if (event->type() == QEvent::MouseButtonPress) {
            closePopovers();
        }
        return false;
    }
    auto* slider = qobject_cast<QSlider*>(watched);
    if (!slider) {
        return false;
    }
    switch (MouseTabLook::sliderButtonEvent(slider, event, this)) {
        case MouseTabLook::SliderButton::Down:
            // Set before the handler runs; from here until the release, value changes of this
            // slider count as drags.
            heldSlider_ = slider;
            sliderValueChanged(slider, SliderEvent::Down);
            return false;
        case MouseTabLook::SliderButton::Up:
            // A release without a press seen before is not handled, for example when the tab was
            // left in between and heldSlider_ was cleared.
            if (heldSlider_ == slider) {
                heldSlider_ = nullptr;
                sliderValueChanged(slider, SliderEvent::Up);
            }
            return true;
        case MouseTabLook::SliderButton::None:
            break;
    }
    return false;
}

}  // namespace kalvero::q2
