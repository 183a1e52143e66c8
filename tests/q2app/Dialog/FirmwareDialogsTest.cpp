// The firmware dialogs of the older program against the simulated older
// keyboard and mouse: the file dialog's choice and questions, the progress
// panel through a whole update, and the notice.
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "devsim/SimulatedDevice.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/core/TempFolder.h"
#include "platform/ui/ModalSession.h"
#include "platform/ui/UrlOpener.h"
#include "q2app/Controls/MainWindowStandIn.h"
#include "q2app/Controls/Q2ControlsTestSupport.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Device/Q2Firmware.h"
#include "q2app/Device/Q2Rig.h"
#include "q2app/Dialog/DialogFirmwareCheck.h"
#include "q2app/Dialog/DialogFirmwareFileSelect.h"
#include "q2app/Dialog/DialogFirmwareUpdate.h"
#include "support/QtMainLoop.h"
#include "support/ScriptedFilePanel.h"

namespace kalvero::q2 {
namespace {

using test::kKeyboardLocation;
using test::kNewerMouseLocation;

// Waits up to a minute by default and returns as soon as the condition holds.
bool pumpUntil(const std::function<bool()>& done, double seconds = 60.0) {
    return kalvero::test::pumpUntil(done, seconds);
}

// Sends a mouse press and release to a point inside the button, so the click takes the widget's
// normal mouse handling, unlike a call of its click().
void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// The application exists before the first window of the fixture.
struct WithApplication {
    WithApplication() { kalvero::test::uiApplication(); }
};

// WithApplication is a base and not a member because bases are built before members, and main
// below is a member.
class Q2FirmwareDialogs : public ::testing::Test, private WithApplication {
  protected:
    void SetUp() override {
        kalvero::AppParam::appLanguage = AppLanguage::English;
        AppParam::mainController = &main;
        // Replaces message boxes with a recorder, so no test waits for a user. A box is noted as
        // "key [ok/cancel]", and one without a second button ends in "/]".
        kalvero::AppUtil::setMessageBoxPresenter(
            [this](const std::string& key, const std::string& ok, const std::string& cancel) {
                shown.push_back(key + " [" + ok + "/" + cancel + "]");
                // With no answer queued the box is answered with 1, its OK button. A test
                // therefore lists answers just up to the last one that matters.
                if (answers.empty()) {
                    return 1;
                }
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            });
        // The tests start with an opened keyboard that is registered as the current device,
        // together with its location. The mouse test replaces both.
        auto keyboard = std::make_shared<KeyboardEntry>();
        ASSERT_EQ(keyboard->open(kKeyboardLocation), kalvero::AppError::NoError);
        AppParam::setDevice(keyboard);
        AppParam::selectDeviceLocation = kKeyboardLocation;
    }
    void TearDown() override {
        // The presenter captures this fixture, so it must be gone before the fixture is.
        kalvero::AppUtil::setMessageBoxPresenter(nullptr);
        kalvero::AppParam::resetForTesting();
    }

    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = folder.path() + "/" + name;
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete when the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Declared first and so destroyed last: the simulated devices outlive the other members.
    test::Q2Rig rig;
    test::MainWindowStandIn main;
    kalvero::test::ScriptedFilePanels panels;
    platform::TempFolder folder;
    std::vector<std::string> shown;
    std::deque<int> answers;
};

TEST_F(Q2FirmwareDialogs, TheChooserStartsInTheStoredFileFolderAndCancelKeepsTheChoice) {
    // The file is empty, and choosing it still works: its contents are checked when the update is
    // requested.
    const std::string chosen = file("TX1234AB.kvb", "");
    // The stored path names a file that does not exist. The dialog keeps its folder as the
    // starting point.
    DialogFirmwareFileSelect dialog(folder.path() + "/abc.KEY");
    EXPECT_EQ(dialog.filePath, folder.path());

    // The two answers are used in order: the first click chooses the file, the second cancels.
    panels.choose(QString::fromStdString(chosen));
    panels.cancel();
    click(dialog.selectButton);
    EXPECT_EQ(dialog.filePath, chosen);
    // The label shows the file name alone, while filePath holds the whole path.
    EXPECT_EQ(dialog.updatePathLabel->text(), "TX1234AB.kvb");
    click(dialog.selectButton);
    EXPECT_EQ(dialog.filePath, chosen);
    EXPECT_EQ(dialog.updatePathLabel->text(), "TX1234AB.kvb");

    ASSERT_EQ(panels.requests.size(), 2u);
    EXPECT_EQ(panels.requests[0].directory.toStdString(), folder.path());
    EXPECT_EQ(panels.requests[0].kind, platform::FilePanel::Kind::OpenFile);
    EXPECT_EQ(panels.requests[0].nameFilters, QStringList{"(*.kvb)"});
}

TEST_F(Q2FirmwareDialogs, UpdateChecksTheFileAndAsksBeforeItEnds) {
    const std::string good = test::firmware(0x10000, "TX1234AB", {0x12, 0x10, 0x00});
    std::string damaged = good;
    // Flips one bit and leaves the size alone, so the damage can be noticed from the contents but
    // not from the length.
    damaged[500] ^= 1;
    struct Case {
        const char* name;
        std::string bytes;
        std::deque<int> answers;
        bool sameModelListed;
        std::vector<std::string> shown;
        int code;  // 0: the dialog stayed open until Cancel
    };
    const std::string ask = "CheckKeyboardFirmwareUpdate [Yes/No]";
    const std::string cable = "CheckNotDisconnectUSBCacle [OK/Cancel]";
    // The first four files are refused before any question is asked. The other rows use the good
    // file and differ in the answers: {0} declines the first question, {1, 0} accepts it but
    // cancels the cable warning, and an empty list says yes to both. The older file is refused
    // although its last version byte is the higher one.
    const Case cases[] = {
        {"short", good.substr(0, 0x10001), {}, false, {"FirmwareFileInvaliedOrCorrupted [OK/]"}, 0},
        {"damaged", damaged, {}, false, {"FirmwareFileInvaliedOrCorrupted [OK/]"}, 0},
        {"foreign",
         test::firmware(0x10000, "KM10A14B", {0x12, 0x10, 0x00}),
         {},
         false,
         {"FirmwareFileInvaliedDevice [OK/]"},
         0},
        {"older",
         test::firmware(0x10000, "TX1234AB", {0x02, 0x00, 0x7F}),
         {},
         false,
         {"FirmwareFileInvaliedVersion [OK/]"},
         0},
        {"declined", good, {0}, false, {ask}, 0},
        {"another of the model", good, {}, true, {ask, "CheckNotRerirezOtherKeyboard [OK/]"}, 0},
        {"cable warning cancelled", good, {1, 0}, false, {ask, cable}, 0},
        {"confirmed", good, {}, false, {ask, cable}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(std::string(c.name) + ".kvb", c.bytes);
        shown.clear();
        answers = c.answers;
        main.sameModelListed = c.sameModelListed;
        rig.device()->frameLog().clear();
        DialogFirmwareFileSelect dialog(path);
        dialog.mainController = &main;
        // Set after construction, because the constructor keeps just the folder of the path it is
        // given, as the chooser test shows.
        dialog.filePath = path;
        bool stayedOpen = false;
        // Runs inside the modal loop that runFromMainWindow starts below. With the dialog as
        // context, the timer cannot fire once the dialog is gone.
        QTimer::singleShot(0, &dialog, [&] {
            click(dialog.updateButton);
            // Asked right after the click: a refused or declined update leaves the session
            // running, a confirmed one ends it. In the first case Cancel is needed, or the run
            // would not return.
            stayedOpen = platform::ModalSession::isRunning(*dialog.window());
            if (stayedOpen) {
                click(dialog.cancelButton);
            }
        });
        EXPECT_EQ(dialog.runFromMainWindow(), c.code);
        EXPECT_EQ(stayedOpen, c.code == 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(dialog.filePath, path);
        EXPECT_FALSE(main.hasMaskView());
        // Holds for the confirmed row too: the dialog settles on the file, and the transfer
        // belongs to DialogFirmwareUpdate.
        EXPECT_TRUE(rig.hostRecords().empty()) << "the dialog sends nothing";
    }
}

TEST_F(Q2FirmwareDialogs, AnUnplugWithTheChooserOpenClosesBoth) {
    DialogFirmwareFileSelect dialog(folder.path());
    bool hiddenAtOnce = false;
    // Called while the file panel is open, with the dialog's modal run beneath it. Closing the
    // dialog has to close the panel as well.
    panels.stayUntilClosed([&] {
        rig.sim.server->unplug(kKeyboardLocation);
        dialog.closeAllWindow();  // the main window's part on the plug-off
        // Read inside the callback, so it shows that the window is hidden before the run has
        // returned.
        hiddenAtOnce = !dialog.window()->isVisible();
    });
    QTimer::singleShot(0, &dialog, [&] { click(dialog.selectButton); });
    EXPECT_EQ(dialog.runFromMainWindow(), 0);
    EXPECT_TRUE(hiddenAtOnce);
    EXPECT_EQ(panels.closedFromOutside, 1);
    EXPECT_EQ(dialog.filePath, folder.path());
    // Once the run is over the dialog has given up its window, so window() is null.
    EXPECT_EQ(dialog.window(), nullptr);
    EXPECT_FALSE(main.hasMaskView());
}

TEST_F(Q2FirmwareDialogs, AnUnplugWhileAskingEndsWithoutTheUpdate) {
    const std::string path =
        file("TX1234AB.kvb", test::firmware(0x10000, "TX1234AB", {0x12, 0x10, 0x00}));
    DialogFirmwareFileSelect dialog(path);
    // The constructor would leave the folder here, and the update needs the file itself.
    dialog.filePath = path;
    // The main window ends the open box with its OK button when the device goes.
    kalvero::AppUtil::setMessageBoxPresenter(
        [&](const std::string& key, const std::string&, const std::string&) {
            shown.push_back(key);
            dialog.closeAllWindow();
            // The answer is yes, but the dialog has been closed in the meantime. The run must
            // still end with 0, and the cable warning must not follow, which is why just one key
            // is expected.
            return 1;
        });
    QTimer::singleShot(0, &dialog, [&] { click(dialog.updateButton); });
    EXPECT_EQ(dialog.runFromMainWindow(), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"CheckKeyboardFirmwareUpdate"});
}

// A main view of the older window's size with the progress panel over it,
// and a count of the panel's paintings.
class PanelRun {
  public:
    // An event filter that counts Paint events and returns false, so the watched widget still gets
    // them and draws itself.
    class PaintCounter : public QObject {
      public:
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };

    // The main view gets its size and is shown before the panel is built over it. The filter is
    // installed last, when the counter exists.
    explicit PanelRun(QSize size = QSize(1000, 560)) {
        mainView.resize(size);
        mainView.show();
        panel = std::make_unique<DialogFirmwareUpdate>(mainView);
        panel->updateView->installEventFilter(&painted);
    }

    // Declared before the panel, which is built on a reference to it, and so destroyed after it.
    QWidget mainView;
    std::unique_ptr<DialogFirmwareUpdate> panel;
    PaintCounter painted;
};

TEST_F(Q2FirmwareDialogs, ThePanelStaysDrawnWhileTheMouseTakesItsFirmware) {
    // Takes the place of the keyboard that SetUp registered, in both the device and the location.
    auto mouse = std::make_shared<MouseEntry>();
    ASSERT_EQ(mouse->open(kNewerMouseLocation), kalvero::AppError::NoError);
    AppParam::setDevice(mouse);
    AppParam::selectDeviceLocation = kNewerMouseLocation;
    AppParam::firmwareFilePath = folder.path() + "/KM10A14B.kvb";
    test::writeFirmware(AppParam::firmwareFilePath, 0x10000, "KM10A14B");
    PanelRun run;
    // Waits for the first painting, so that the count below starts from a panel already drawn.
    pumpUntil([&] { return run.painted.count > 0; });
    const int paintedBefore = run.painted.count;
    // Repaint requests while the mouse restarts: each one is drawn only if the
    // run lets the program's events through.
    QTimer repaint;
    // Asks for a repaint every 20 ms. If startUpdate kept the events back, these requests would
    // pile up undrawn and the count would hardly grow.
    QObject::connect(&repaint, &QTimer::timeout, [&] { run.panel->updateView->update(); });
    repaint.start(20);

    // Returns when the update is over, so the checks below see the finished panel.
    EXPECT_EQ(run.panel->startUpdate(), AppError::NoError);
    EXPECT_TRUE(shown.empty());
    // More than five further paintings are asked for, so a last repaint at the end of the run is
    // not enough to pass.
    EXPECT_GT(run.painted.count, paintedBefore + 5);
    EXPECT_EQ(run.panel->textBlock->text(), Theme::localized("KeyboardFirmwareUpdateSuccess"));
    // A QProgressBar shows its endless busy animation while minimum and maximum are both 0, so a
    // maximum of 1 means that it has ended.
    EXPECT_EQ(run.panel->indicator->maximum(), 1) << "stopped";
}

TEST_F(Q2FirmwareDialogs, AFailedRunEndsWithItsMessage) {
    AppParam::firmwareFilePath = folder.path() + "/TX1234AB.kvb";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        AppError result;
        const char* message;
        // The number of records sent to the device whose byte 3 is 0xE2.
        std::size_t blocks;
    };
    // The missing file stops the run before a block is sent. In the second row the device goes at
    // block 200 and 201 blocks are recorded, which fits counting from 0. That row must stay last,
    // since the keyboard does not come back.
    const Case cases[] = {
        {"vanished", [&] { std::filesystem::remove(AppParam::firmwareFilePath); },
         AppError::FileRead, "FailedToAccessFile [OK/]", 0},
        // Gone for good in the middle of the blocks: the run ends, no hang.
        {"unplugged mid-transfer", [&] { rig.control("vanish-at-block", {200}); },
         AppError::DeviceOpen, "KeyboardNotFound [OK/]", 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each row, because the first one deletes it. arrange runs after this and
        // after the log is cleared.
        test::writeFirmware(AppParam::firmwareFilePath, 0x10000, "TX1234AB");
        shown.clear();
        rig.device()->frameLog().clear();
        c.arrange();
        PanelRun run;
        EXPECT_EQ(run.panel->startUpdate(), c.result);
        EXPECT_EQ(shown, std::vector<std::string>{c.message});
        const auto records = rig.hostRecords();
        EXPECT_EQ(std::count_if(records.begin(), records.end(),
                                [](const auto& record) { return record.bytes[3] == 0xE2; }),
                  static_cast<std::ptrdiff_t>(c.blocks));
    }
}

TEST_F(Q2FirmwareDialogs, TheNoticeOpensItsLinkAndClosesOnUnplug) {
    std::vector<QUrl> opened;
    // Records the addresses instead of opening a browser.
    platform::UrlOpener::setHookForTesting([&](const QUrl& url) { opened.push_back(url); });
    DialogFirmwareCheck notice;
    bool hiddenAtOnce = false;
    QTimer::singleShot(0, &notice, [&] {
        QTest::mouseClick(notice.downloadURLView, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Following the link must not end the notice, so the session is checked before the unplug
        // closes it.
        EXPECT_TRUE(platform::ModalSession::isRunning(*notice.window())) << "it stays";
        notice.closeAllWindow();
        // The window disappears at once, while the run itself goes on for about half a second, as
        // the clock below shows.
        hiddenAtOnce = !notice.window()->isVisible();
    });
    const double start = platform::Clock::now();
    EXPECT_EQ(notice.runFromMainWindow(), 0);
    EXPECT_TRUE(hiddenAtOnce);
    // About half a second after the unplug (a timer may fire a little early).
    EXPECT_GE(platform::Clock::now() - start, 0.4);
    // The hook refers to the local vector, so it is removed before the test ends.
    platform::UrlOpener::setHookForTesting(nullptr);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(Theme::localized("FarmUpdateDownloadURL"))});

    DialogFirmwareCheck again;
    // The ordinary way out, on a second notice: OK ends the run with 1, where the unplug gave 0.
    QTimer::singleShot(0, &again, [&] { click(again.okButton); });
    EXPECT_EQ(again.runFromMainWindow(), 1);
}

// Every text fits its control.
void expectTextsFit(const QWidget& window, const std::string& name) {
    for (const auto* label : window.findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        // A wrapping label is measured by the height it needs at its present width, a plain one by
        // the length of its single line.
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : metrics.horizontalAdvance(label->text()) <= label->width();
        // Labels hidden within the window may overflow. isVisibleTo answers as if the window were
        // shown, so the check also works for a dialog that was never opened.
        EXPECT_TRUE(!label->isVisibleTo(&window) || fits)
            << name << ": " << label->text().toStdString();
    }
    for (const auto* button : window.findChildren<QAbstractButton*>()) {
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()),
                  button->width() - 8)
            << name << ": " << button->text().toStdString();
    }
}

TEST_F(Q2FirmwareDialogs, DrawnInBothThemesAndLanguagesWithTheirTextsFitting) {
    // Read once before the loops, so the same background is expected in both themes.
    const QColor body = test::qcolor(AppParam::SubBackgroundColor);
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            // Theme and language are set before the dialogs are built in this pass.
            AppParam::appTheme = theme;
            kalvero::AppParam::appLanguage = language;
            const std::string suffix = std::string(theme == AppTheme::Dark ? "-dark" : "-light") +
                                       (language == AppLanguage::Japanese ? "-ja" : "-en");
            DialogFirmwareFileSelect select(folder.path());
            // Fills the label as a choice would, so that a real file name is measured and drawn.
            select.updatePathLabel->setText("TX1234AB.kvb");
            DialogFirmwareCheck notice;
            for (const auto& [dialog, name] :
                 {std::pair<Q2Dialog*, std::string>{&select, "q2-firmware-file"},
                  {&notice, "q2-firmware-notice"}}) {
                const QImage picture = test::renderToPng(*dialog->window(), name + suffix);
                // A point 4 pixels from the left edge at half height, where the plain background
                // is expected.
                EXPECT_TRUE(test::pixelIs(picture, 4, picture.height() / 2, body)) << name;
                expectTextsFit(*dialog->window(), name + suffix);
            }
            // The link is drawn on its own and must contain its text colour, which shows that the
            // text really appeared.
            EXPECT_TRUE(test::containsColour(
                test::renderToPng(*notice.downloadURLView, "q2-firmware-link" + suffix),
                notice.downloadURLView->rect(), notice.downloadURLView->textColor(), 40));

            PanelRun run;
            // Puts the closing message on the panel without running an update, so the text can be
            // measured in both languages.
            run.panel->displayMessage(Theme::localized("KeyboardFirmwareUpdateSuccess"));
            const QImage panel = test::renderToPng(run.mainView, "q2-firmware-progress" + suffix);
            // Looks for white within the message's area, the sign that the text was drawn over the
            // panel.
            EXPECT_TRUE(test::containsColour(panel, run.panel->textBlock->geometry(), Qt::white));
            expectTextsFit(run.mainView, "q2-firmware-progress" + suffix);
        }
    }
}

}  // namespace
}  // namespace kalvero::q2
