/*
 * Works the settings dialog from opening to closing and checks what each way of closing leaves in
 * the AppParam globals and in the shared folder. Colour and mode edits act at once, so Cancel has
 * to undo them. Opening copies an existing picture to a .temp.png beside it: Cancel restores from
 * the copy, OK drops it, and unplugging leaves it. Most tests go through run, which keeps the
 * dialog up while a callback works it, with scripted panels standing in for the colour and file
 * choosers. The fixture's keyboard view is handed to the dialog, which updates its buttons as
 * well.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "CommonSource/Controls/MaskView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "platform/core/Folders.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/UrlOpener.h"
#include "q3app/Dialog/ColorButton.h"
#include "q3app/Dialog/DialogSettings.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "support/ScriptedFilePanel.h"

namespace kalvero::test {
namespace {

namespace fs = std::filesystem;
using q3::DialogSettings;

// The colour panel as a user who picks `chosen` (none: closes it unchanged).
class ScriptedColorPanel : public platform::ColorPanel {
  public:
    explicit ScriptedColorPanel(std::optional<platform::Color> chosen) : chosen_(chosen) {}
    // Returns at once, with no window and no event loop. With nothing chosen the caller gets its
    // own colour back, which is what an unchanged close looks like.
    platform::Color run(QWidget*, const platform::Color& colour) override {
        return chosen_.value_or(colour);
    }
    bool isVisible() const override { return false; }
    void close() override {}

  private:
    std::optional<platform::Color> chosen_;
};

std::string shared(const std::string& name) {
    return *platform::Folders::sharedFolder() + "/" + name;
}

void writePicture(const std::string& path, const QColor& colour, QSize size = QSize(40, 20)) {
    fs::create_directories(fs::path(path).parent_path());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
}

QColor colourOf(const std::string& path) {
    // One pixel is enough because the pictures are filled with one colour. A file that cannot be
    // loaded gives an invalid colour, which equals none of the expected ones.
    return QImage(QString::fromStdString(path)).pixelColor(0, 0);
}

class DialogSettingsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        fs::remove_all(*platform::Folders::sharedFolder());
        // The device is set before the view is built, and TearDown drops the view before the
        // device, so there is a device for the view's whole life.
        AppParam::setDevice(sim.keyboard);
        AppParam::KeyboardTopPanelCustomSupport = true;
        view = std::make_unique<q3::KeyboardViewController>();
    }
    void TearDown() override {
        // Both hooks are global; the URL hook captures a local of its test and must not outlive
        // it.
        platform::ColorPanel::setFactory(nullptr);
        platform::UrlOpener::setHookForTesting(nullptr);
        view.reset();
        AppParam::setDevice(nullptr);
        DialogTest::TearDown();
    }
    void pickColour(std::optional<platform::Color> chosen) {
        platform::ColorPanel::setFactory(
            [chosen] { return std::make_unique<ScriptedColorPanel>(chosen); });
    }
    // Opens the dialog as the main window does and lets `whileUp` work it.
    int run(const std::function<void(DialogSettings&)>& whileUp) {
        DialogSettings dialog(view.get());
        dialog.InitDialogItem();
        // Blocks until the dialog closes and returns its code: 1 after OK, 0 after unplugging. The
        // dialog is destroyed on return, so a test copies out what it wants to check later.
        return runWhileUp(dialog, [&] { whileUp(dialog); });
    }
    // Presses Save of the picture dialog once it is up over the settings.
    void saveThePictureDialog(QWidget* settings) {
        const QString save = Theme::localized("SettingsSave");
        // Clicking the edit button does not return while the picture dialog is up, so this has to
        // be queued before the click and fires in the event loop running meanwhile. Both values
        // are captured by copy because the function has returned by then.
        QTimer::singleShot(0, [settings, save] {
            pumpUntil(
                [&] {
                    for (QWidget* top : QApplication::topLevelWidgets()) {
                        // The settings window is passed over, so a button with the same text there
                        // cannot be pressed by mistake.
                        if (top == settings || !top->isVisible()) {
                            continue;
                        }
                        for (auto* button : top->findChildren<ZTButton*>()) {
                            if (button->text() == save) {
                                button->click();
                                return true;
                            }
                        }
                    }
                    return false;
                },
                kDialogWait, Rounds::WithInput);
        });
    }

    SimKeyboard sim{"Q3UA1A1002"};
    std::unique_ptr<q3::KeyboardViewController> view;
    ScriptedFilePanels panels;
};

TEST_F(DialogSettingsTest, TheIntervalOpensOnTheStoredRateAndOkStoresTheChosenOne) {
    // Entry n of the menu stands for a rate of (n + 1) * 1000. A stored 1500 opens on entry 0, and
    // OK without a choice then stores 1000; from 3000 (entry 2), choosing entry 4 stores 5000, but
    // Cancel leaves 3000.
    const struct {
        std::int64_t stored;
        int shown;
        std::optional<int> chosen;
        bool ok;
        std::int64_t after;
    } cases[] = {{1500, 0, std::nullopt, true, 1000},
                 {10000, 9, std::nullopt, true, 10000},
                 {3000, 2, 4, true, 5000},
                 {3000, 2, 4, false, 3000}};
    for (const auto& c : cases) {
        AppParam::KeyboardRefreshRate = c.stored;
        AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
        int shown = -1;
        run([&](DialogSettings& dialog) {
            shown = dialog.refreshIntervalPopup->currentIndex();
            if (c.chosen) {
                dialog.refreshIntervalPopup->setCurrentIndex(*c.chosen);
            }
            // Clicked in each case, so the timing shows that OK takes the radio button's choice
            // over and Cancel drops it.
            dialog.autoRefreshRadio1->click();
            (c.ok ? dialog.buttonOK : dialog.buttonCancel)->click();
        });
        EXPECT_EQ(shown, c.shown) << c.stored;
        EXPECT_EQ(AppParam::KeyboardRefreshRate, c.after) << c.stored;
        EXPECT_EQ(AppParam::KeyboardRefreshTiming.load(),
                  c.ok ? KeyRefreshTimig::Forground : KeyRefreshTimig::Always);
    }
}

TEST_F(DialogSettingsTest, TheIntervalMenuForcesTheDeviceWaitWhileItIsOpen) {
    DialogSettings dialog(view.get());
    dialog.InitDialogItem();
    dialog.window()->show();
    dialog.refreshIntervalPopup->showPopup();
    EXPECT_TRUE(AppParam::sendBuffTimeoutLoopFourceWait);
    dialog.refreshIntervalPopup->hidePopup();
    EXPECT_FALSE(AppParam::sendBuffTimeoutLoopFourceWait);
}

TEST_F(DialogSettingsTest, CancelPutsColourModeSwitchAndBothPicturesBack) {
    const platform::Color red{1, 0, 0, 1};
    const platform::Color green{0, 1, 0, 1};
    AppParam::KeyboardBackgroundColor = red;
    AppParam::KeyboardTopPanel = WapllPaperType::PanelColor;
    AppParam::KeyboardWallpaperSwitch = false;
    // Only the background picture exists beforehand, which covers both ways back: this one is
    // restored from its copy, whereas a picture first made while the dialog is up has no copy to
    // return to.
    writePicture(shared("AppBackgroundImage.png"), Qt::red);
    AppParam::appBackgroundImagePath = "/home/u/old.png";
    AppParam::appBackgroundImageRect = platform::Rect{{1, 2}, {3, 4}};
    pickColour(green);
    run([&](DialogSettings& dialog) {
        EXPECT_TRUE(dialog.defaultColorCheckbox->isChecked());
        EXPECT_EQ(dialog.backImagePath->text(), "/home/u/old.png");
        EXPECT_TRUE(fs::exists(shared("AppBackgroundImage.temp.png")));
        // The colour acts at once: user colour, case colour shown.
        dialog.colorPanelButton->click();
        EXPECT_EQ(AppParam::KeyboardBackgroundColor, green);
        EXPECT_EQ(AppParam::KeyboardTopPanel, WapllPaperType::UserColor);
        EXPECT_FALSE(dialog.defaultColorCheckbox->isChecked());
        EXPECT_TRUE(view->buttonCaseColor->isChecked());
        // Pictures changed as the edits change them.
        writePicture(shared("AppBackgroundImage.png"), Qt::blue);
        AppParam::appBackgroundImagePath = "/home/u/new.png";
        AppParam::appBackgroundImageRect = platform::Rect{{5, 6}, {7, 8}};
        writePicture(shared("PanelImage.png"), Qt::blue);
        // Turned on by hand because picking the colour leaves it false, as it was; without this,
        // Cancel would have nothing to undo here.
        AppParam::KeyboardWallpaperSwitch = true;
        dialog.buttonCancel->click();
    });
    EXPECT_EQ(AppParam::KeyboardBackgroundColor, red);
    EXPECT_EQ(AppParam::KeyboardTopPanel, WapllPaperType::PanelColor);
    EXPECT_FALSE(AppParam::KeyboardWallpaperSwitch);
    EXPECT_EQ(colourOf(shared("AppBackgroundImage.png")), QColor(Qt::red));
    EXPECT_FALSE(fs::exists(shared("AppBackgroundImage.temp.png")));
    EXPECT_EQ(AppParam::appBackgroundImagePath, "/home/u/old.png");
    EXPECT_EQ(AppParam::appBackgroundImageRect, (platform::Rect{{1, 2}, {3, 4}}));
    // There was no panel picture: the new one goes.
    EXPECT_FALSE(fs::exists(shared("PanelImage.png")));
}

TEST_F(DialogSettingsTest, AColourPanelClosedUnchangedStillChoosesTheUserColour) {
    AppParam::KeyboardTopPanel = WapllPaperType::PanelColor;
    AppParam::KeyboardWallpaperSwitch = true;
    pickColour(std::nullopt);
    run([&](DialogSettings& dialog) {
        dialog.colorPanelButton->click();
        EXPECT_FALSE(dialog.defaultColorCheckbox->isChecked());
        dialog.buttonOK->click();
    });
    EXPECT_EQ(AppParam::KeyboardTopPanel, WapllPaperType::UserColor);
    EXPECT_FALSE(AppParam::KeyboardWallpaperSwitch);
    // The panel handed back the colour it was given, so kRed stays in place although the mode
    // changed.
    EXPECT_EQ(AppParam::KeyboardBackgroundColor, AppParam::kRed);

    // The check box switches the mode at once; OK keeps it.
    run([&](DialogSettings& dialog) {
        // The first run left the mode on UserColor, so the box opens unchecked and one click
        // checks it.
        dialog.defaultColorCheckbox->click();
        EXPECT_EQ(AppParam::KeyboardTopPanel, WapllPaperType::PanelColor);
        dialog.buttonOK->click();
    });
    EXPECT_EQ(AppParam::KeyboardTopPanel, WapllPaperType::PanelColor);
}

TEST_F(DialogSettingsTest, OkDropsTheCopiesAndAPictureWithoutASource) {
    writePicture(shared("AppBackgroundImage.png"), Qt::red);
    writePicture(shared("PanelImage.png"), Qt::red);
    // Two pictures, only one with a source path: OK deletes the background picture, whose path is
    // empty, and keeps the panel picture.
    AppParam::appBackgroundImagePath = "";
    AppParam::appPanelImagePath = "/home/u/panel.png";
    EXPECT_EQ(run([](DialogSettings& dialog) { dialog.buttonOK->click(); }), 1);
    EXPECT_FALSE(fs::exists(shared("AppBackgroundImage.png")));
    EXPECT_TRUE(fs::exists(shared("PanelImage.png")));
    EXPECT_FALSE(fs::exists(shared("AppBackgroundImage.temp.png")));
    EXPECT_FALSE(fs::exists(shared("PanelImage.temp.png")));
}

TEST_F(DialogSettingsTest, WithoutACustomPanelTheSwatchIsGreyUnderAMask) {
    AppParam::KeyboardTopPanelCustomSupport = false;
    DialogSettings dialog(view.get());
    dialog.InitDialogItem();
    ASSERT_TRUE(dialog.maskView);
    // As a child of the button the mask is placed in the button's own coordinates, hence the
    // comparison with rect() and not geometry().
    EXPECT_EQ(dialog.maskView->parentWidget(), dialog.colorPanelButton);
    EXPECT_EQ(dialog.maskView->geometry(), dialog.colorPanelButton->rect());
    EXPECT_EQ(dialog.colorPanelButton->buttonColor, platform::Color::fromBytes(160, 160, 160, 1));
    EXPECT_FALSE(dialog.colorPanelButton->mouseOverHilight);
    for (QWidget* row : std::initializer_list<QWidget*>{
             dialog.colorPanelButton, dialog.titlePanelColor, dialog.titlePanelImage,
             dialog.defaultColorCheckbox, dialog.panelImagePath, dialog.panelImageEditButton}) {
        EXPECT_FALSE(row->isEnabled());
    }
    for (QWidget* row : std::initializer_list<QWidget*>{
             dialog.backImageEditButton, dialog.autoRefreshRadio1, dialog.refreshIntervalPopup}) {
        EXPECT_TRUE(row->isEnabled());
    }
    // A second fill leaves one mask.
    dialog.InitDialogItem();
    QApplication::processEvents();
    EXPECT_EQ(dialog.colorPanelButton->findChildren<MaskView*>().size(), 1);
}

TEST_F(DialogSettingsTest, ThePanelPictureTakesTheCasesShapeAndShowsOnTheKeyboard) {
    const std::string source = platform::Folders::documents() + "/wide.png";
    writePicture(source, Qt::green, QSize(800, 400));
    // A case without width gives no usable ratio, so 2.88 is expected; 400 by 150 gives about
    // 2.67. The source is 800 by 400, ratio 2, so both have to cut its height: at full width to
    // about 278 and 300 rows.
    const struct {
        platform::Size caseSize;
        double ratio;
    } cases[] = {{{0, 150}, 2.88}, {{400, 150}, 400.0 / 150}};
    for (const auto& c : cases) {
        // Each case starts with no picture, no path and the switch off, so the checks below cannot
        // pass on what the case before left.
        fs::remove(shared("PanelImage.png"));
        AppParam::appPanelImagePath.clear();
        AppParam::KeyboardWallpaperSwitch = false;
        sim.keyboard->caseFrame = platform::Rect{{0, 0}, c.caseSize};
        panels.choose(QString::fromStdString(source));
        run([&](DialogSettings& dialog) {
            saveThePictureDialog(dialog.window());
            dialog.panelImageEditButton->click();
            EXPECT_EQ(dialog.panelImagePath->text().toStdString(), source);
            dialog.buttonOK->click();
        });
        const QImage saved(QString::fromStdString(shared("PanelImage.png")));
        ASSERT_FALSE(saved.isNull());
        // The crop is made on the scaled canvas: a few source pixels may go.
        EXPECT_NEAR(double(saved.width()) / saved.height(), c.ratio, 0.06);
        EXPECT_EQ(AppParam::appPanelImagePath, source);
        EXPECT_TRUE(AppParam::KeyboardWallpaperSwitch);
        EXPECT_TRUE(view->buttonPanelPicture->isChecked());
    }
}

TEST_F(DialogSettingsTest, UnpluggingEndsWithZeroAndPutsNothingBack) {
    AppParam::KeyboardTopPanel = WapllPaperType::UserColor;
    writePicture(shared("AppBackgroundImage.png"), Qt::red);
    // Neither button is pressed: the mode change and the blue picture made meanwhile are still
    // there afterwards, unlike after Cancel.
    const int code = run([&](DialogSettings& dialog) {
        dialog.defaultColorCheckbox->click();
        writePicture(shared("AppBackgroundImage.png"), Qt::blue);
        unplug();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(AppParam::KeyboardTopPanel, WapllPaperType::PanelColor);
    EXPECT_EQ(colourOf(shared("AppBackgroundImage.png")), QColor(Qt::blue));
    // The copy stays until the next opening replaces it.
    EXPECT_TRUE(fs::exists(shared("AppBackgroundImage.temp.png")));
}

TEST_F(DialogSettingsTest, TheSwatchIsFramedInTheThemesTextColourAndHighlightsUnderThePointer) {
    const QColor fill(20, 120, 40);
    // The highlight takes the place of the swatch's fill instead of tinting it: 0.7 of white is
    // 178.5, and adding 0.3 of (0, 178, 230) gives about (179, 232, 248), with none of (20, 120,
    // 40) in it.
    const struct {
        AppTheme theme;
        bool hovered;
        QColor frame, inside;
    } cases[] = {{AppTheme::Light, false, Qt::black, fill},
                 {AppTheme::Dark, false, Qt::white, fill},
                 // 0.3 of (0, 178, 230) over the dialog's white ground.
                 {AppTheme::Light, true, QColor(0, 178, 230), QColor(179, 232, 248)}};
    for (const auto& c : cases) {
        useTheme(c.theme);
        QWidget ground;
        ground.resize(60, 30);
        ground.setAutoFillBackground(true);
        QPalette palette = ground.palette();
        // A fixed white ground keeps the blended colour the same whatever the theme's palette.
        palette.setColor(QPalette::Window, Qt::white);
        ground.setPalette(palette);
        q3::ColorButton swatch(&ground);
        swatch.setGeometry(0, 0, 56, 24);
        swatch.buttonColor = platform::Color::fromBytes(20, 120, 40, 1);
        if (c.hovered) {
            sendEnter(swatch);
        }
        const QImage image = renderToPng(ground, "swatch");
        // At half height, x = 1 lies on the left frame and x = 28 is the middle of the 56-pixel
        // width. The inside is allowed a difference of 3, since blending rounds.
        EXPECT_TRUE(pixelIs(image, 1, 12, c.frame)) << int(c.theme) << c.hovered;
        EXPECT_TRUE(pixelIs(image, 28, 12, c.inside, 3)) << int(c.theme) << c.hovered;
        sendLeave(swatch);
        EXPECT_FALSE(swatch.mouseInView);
    }
}

TEST_F(DialogSettingsTest, TheLinkOpensTheLocalisedDownloadPage) {
    std::vector<QUrl> opened;
    platform::UrlOpener::setHookForTesting([&](const QUrl& url) { opened.push_back(url); });
    for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
        // The language is set before the dialog is built and filled, so each round has its own
        // address.
        AppParam::appLanguage = language;
        DialogSettings dialog(view.get());
        dialog.InitDialogItem();
        dialog.mouseUpLinkView(dialog.rerirezSettingInformationDownloadPage);
    }
    // ASSERT, because the next lines index both entries. Comparing only the end leaves the host
    // out of the test.
    ASSERT_EQ(opened.size(), 2U);
    EXPECT_TRUE(opened[0].toString().endsWith("/en/download"));
    EXPECT_TRUE(opened[1].toString().endsWith("/ja/download"));
}

}  // namespace
}  // namespace kalvero::test
