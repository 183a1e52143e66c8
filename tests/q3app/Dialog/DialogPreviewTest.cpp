#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <string>
#include <vector>

#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/Folders.h"
#include "platform/ui/ModalSession.h"
#include "platform/ui/UiTestSupport.h"
#include "q3app/Dialog/DialogPreview.h"
#include "q3app/Dialog/PreviewExport.h"
#include "support/ScriptedFilePanel.h"
#include "support/TestMainController.h"

namespace kalvero {
namespace {

using Mode = AppParam::PreviewMode;
using Entry = DialogPreview::RankEntry;

class DialogPreviewTest : public ::testing::Test {
  protected:
    // Qt needs its application object before the first widget is made.
    DialogPreviewTest() { test::uiApplication(); }

    void SetUp() override {
        AppParam::resetForTesting();
        AppParam::appLanguage = AppLanguage::English;
        AppParam::mainController = &main_;
        AppParam::userName = "Mika";
        // The presenter records the message and answers 1 at once, so no message box waits for a
        // user. It captures this fixture, and TearDown has to remove it before the fixture is
        // gone.
        AppUtil::setMessageBoxPresenter(
            [this](const std::string& message, const std::string&, const std::string&) {
                messages.push_back(message);
                return 1;
            });
        auto keyboard = std::make_shared<KeyboardEntryQ3>();
        keyboard->apcFunction = FunctionItem::Separate1;
        // One key of eight has Level2 and the other seven User01, which gives the APC summary a
        // share that has to be rounded.
        for (int i = 0; i < 8; ++i) {
            KeytopEntryQ3 key;
            key.apcLevel[0] = i == 0 ? ApcLevel::Level2 : ApcLevel::User01;
            keyboard->keytopList.push_back(key);
        }
        AppParam::setDevice(keyboard);
        // Exports go below the test root when the environment names one, otherwise below the
        // temporary folder. The folder is created here because an export into a missing folder
        // fails.
        folder = QString::fromStdString(std::getenv("KALVERO_TEST_ROOT") != nullptr
                                            ? std::string(std::getenv("KALVERO_TEST_ROOT"))
                                            : QDir::tempPath().toStdString()) +
                 "/exports";
        QDir().mkpath(folder);
    }
    void TearDown() override {
        AppUtil::setMessageBoxPresenter(nullptr);
        AppParam::setDevice(nullptr);
        AppParam::resetForTesting();
    }

    // The picture is one flat colour, so a single pixel shows whether it was drawn. The ranking
    // callable reads the fixture's member when it is called, so a dialog must not outlive the
    // fixture.
    DialogPreview::Sources sources() {
        return {[](bool, double) {
                    QImage picture(800, 260, QImage::Format_ARGB32);
                    picture.fill(QColor(30, 30, 200));
                    return std::optional<QImage>(picture);
                },
                [this](std::uint64_t& total) {
                    // The total is the sum of the ranking's strokes, 90 + 50 + 50 + 20.
                    total = 210;
                    return ranking;
                },
                [] { return std::string("KALVERO Test"); }};
    }

    test::TestMainController main_;
    test::ScriptedFilePanels panels;
    std::vector<std::string> messages;
    // Two entries share rank 2, so the next rank is 4. The key "," is there because it has to be
    // quoted in the CSV file.
    std::vector<Entry> ranking = {{90, 1, "A", "F1", "90"},
                                  {50, 2, ",", "", "50"},
                                  {50, 2, "C", "Home", "50"},
                                  {20, 4, "D", "", "20"}};
    QString folder;
};

// Remap turns the map box on together with the box of the side in use. Image leaves all three map
// boxes off, whatever the side is.
TEST_F(DialogPreviewTest, OptionBoxesStartFromTheMainWindowsChoices) {
    const struct {
        KeymapMode mode;
        KeymapSide side;
        bool map, normal, fn;
    } cases[] = {{KeymapMode::Remap, KeymapSide::Normal, true, true, false},
                 {KeymapMode::Remap, KeymapSide::Function, true, false, true},
                 {KeymapMode::Image, KeymapSide::Normal, false, false, false}};
    for (const auto& c : cases) {
        AppParam::keymapDispMode = c.mode;
        AppParam::keymapDispSide = c.side;
        DialogPreview dialog(Mode::Apc, sources());
        EXPECT_TRUE(dialog.keyColorCheckBox->isChecked());
        EXPECT_EQ(dialog.mapCheckBox->isChecked(), c.map);
        EXPECT_EQ(dialog.mapNormalCheckBox->isChecked(), c.normal);
        EXPECT_EQ(dialog.mapFnCheckBox->isChecked(), c.fn);
        // No custom panel: its box is hidden and the background box takes its place.
        EXPECT_TRUE(dialog.picturePanelCheckBox->isHidden());
        EXPECT_EQ(dialog.pictureBackgroundCheckBox->pos(), dialog.picturePanelCheckBox->pos());
        // No background picture: off and greyed.
        EXPECT_FALSE(dialog.pictureBackgroundCheckBox->isChecked());
        EXPECT_FALSE(dialog.pictureBackgroundCheckBox->isEnabled());
        EXPECT_EQ(AppParam::previewMode, Mode::Apc);
    }

    // With panel support the box appears, but it stays greyed as long as there is no panel picture
    // to show.
    AppParam::KeyboardTopPanelCustomSupport = true;
    DialogPreview noPanelPicture(Mode::Heatmap, sources());
    EXPECT_FALSE(noPanelPicture.picturePanelCheckBox->isHidden());
    EXPECT_FALSE(noPanelPicture.picturePanelCheckBox->isEnabled());

    const auto shared = platform::Folders::sharedFolder();
    ASSERT_TRUE(shared.has_value());
    QDir().mkpath(QString::fromStdString(*shared));
    QImage background(8, 8, QImage::Format_ARGB32);
    background.fill(Qt::green);
    // The picture must be in the shared folder before the dialog is built, as the box is expected
    // to be on right after construction.
    ASSERT_TRUE(background.save(QString::fromStdString(*shared + "/AppBackgroundImage.png")));
    DialogPreview withBackground(Mode::Heatmap, sources());
    EXPECT_TRUE(withBackground.pictureBackgroundCheckBox->isChecked());
    EXPECT_TRUE(withBackground.pictureBackgroundCheckBox->isEnabled());
    // Left in place, the file would turn the background box on in dialogs that are expected to
    // have none.
    QFile::remove(QString::fromStdString(*shared + "/AppBackgroundImage.png"));
}

TEST_F(DialogPreviewTest, MapBoxRestoresTheLastLayerAndALayerButtonTurnsTheMapOn) {
    AppParam::keymapDispMode = KeymapMode::Remap;
    AppParam::keymapDispSide = KeymapSide::Normal;
    DialogPreview dialog(Mode::Heatmap, sources());
    dialog.createPreviewImage();
    // The two layers exclude each other, so choosing Fn takes the tick from the normal layer.
    dialog.mapFnCheckBox->click();
    EXPECT_EQ(AppParam::previewDrawKeyMapSide, KeymapSide::Function);
    // Turning the map off clears both layer boxes, but the dialog remembers that Fn was the last
    // one. The next click brings Fn back and not the normal layer.
    dialog.mapCheckBox->click();
    EXPECT_FALSE(dialog.mapNormalCheckBox->isChecked());
    EXPECT_FALSE(dialog.mapFnCheckBox->isChecked());
    EXPECT_EQ(AppParam::previewDrawKeyMap, KeymapMode::Image);
    dialog.mapCheckBox->click();
    EXPECT_TRUE(dialog.mapFnCheckBox->isChecked());
    EXPECT_FALSE(dialog.mapNormalCheckBox->isChecked());

    dialog.mapCheckBox->click();
    // A layer click while the map is off must do two things: turn the map on and replace the
    // remembered Fn layer with the normal one.
    dialog.mapNormalCheckBox->click();
    EXPECT_TRUE(dialog.mapCheckBox->isChecked());
    EXPECT_TRUE(dialog.mapNormalCheckBox->isChecked());
    EXPECT_EQ(AppParam::previewDrawKeyMap, KeymapMode::Remap);
    EXPECT_EQ(AppParam::previewDrawKeyMapSide, KeymapSide::Normal);

    dialog.keyColorCheckBox->click();
    EXPECT_FALSE(AppParam::previewDrawKeyColor);
}

TEST_F(DialogPreviewTest, SummariesShowTheRankingAndTheApcShares) {
    DialogPreview heat(Mode::Heatmap, sources());
    // The labels are read only after this call.
    heat.createPreviewImage();
    // The ranking has four entries, so the fifth row must stay blank.
    const char* ranks[] = {"1", "2", "2", "4", ""};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(heat.rankLabels[row][0]->text(), QString(ranks[row])) << row;
    }
    EXPECT_EQ(heat.rankLabels[1][1]->text(), QString(","));
    EXPECT_EQ(heat.rankLabels[2][2]->text(), QString("Home"));
    EXPECT_EQ(heat.previewHeatmapKeyStrokeCountLabel->text(), QString("210"));
    EXPECT_FALSE(heat.heatmapDrawView->isHidden());
    EXPECT_TRUE(heat.apcDrawView->isHidden());
    EXPECT_EQ(heat.previewUserNameLabel->text(), QString("Mika's key-press heat map"));
    EXPECT_EQ(heat.previewDeviceName->text(), QString("Keyboard: KALVERO Test"));

    // One key of eight at level 2: 12.5 % shows as 13 %.
    DialogPreview apc(Mode::Apc, sources());
    apc.createPreviewImage();
    // Row 1 belongs to Level2, with the number of keys in column 0 and the share in column 2. The
    // seven User01 keys do not count towards row 0, which stays at 0%.
    EXPECT_EQ(apc.apcLabels[1][0]->text(), QString("1"));
    EXPECT_EQ(apc.apcLabels[1][2]->text(), QString("13%"));
    EXPECT_EQ(apc.apcLabels[0][2]->text(), QString("0%"));
    EXPECT_FALSE(apc.apcDrawView->isHidden());
}

TEST_F(DialogPreviewTest, ExportsWriteTheAreaAndTheRankingAndClose) {
    const std::string png = (folder + "/preview.png").toStdString();
    const std::string csv = (folder + "/ranking.csv").toStdString();
    // Both exports take the same path through the dialog, so the button is a pointer to member and
    // one loop covers the two.
    const struct {
        void (DialogPreview::*push)();
        std::string path;
    } cases[] = {{&DialogPreview::pushExportButton, png},
                 {&DialogPreview::pushExportCSVButton, csv}};
    for (const auto& c : cases) {
        // The answer must be waiting before the button is pushed, because the save panel is asked
        // during the push.
        panels.choose(QString::fromStdString(c.path));
        DialogPreview dialog(Mode::Heatmap, sources());
        dialog.createPreviewImage();
        // Runs inside runModal. A successful export ends the dialog with code 1, and that is what
        // lets runModal return.
        QTimer::singleShot(0, [&] { (dialog.*c.push)(); });
        EXPECT_EQ(dialog.runModal(), 1);
        dialog.closeWindow();
    }
    EXPECT_EQ(AppParam::outputImagePath, png);
    EXPECT_EQ(AppParam::outputPreviewCSVPath, csv);
    const QImage picture(QString::fromStdString(png));
    // The exported area is larger than the 800 x 260 keyboard picture, so the file holds the whole
    // preview and not just the picture.
    EXPECT_EQ(picture.size(), QSize(920, 560));
    QFile file(QString::fromStdString(csv));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines end in CR LF, a key without an Fn entry leaves its field empty, and the comma key is
    // quoted so that it does not split its row.
    EXPECT_EQ(file.readAll().toStdString(),
              "Rank,Key,Fn+,Strokes\r\n1,A,F1,90\r\n2,\",\",,50\r\n"
              "2,C,Home,50\r\n4,D,,20\r\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(DialogPreviewTest, CancelledSavePanelKeepsTheDialogAndThePaths) {
    AppParam::outputImagePath = "/kept/pic.png";
    // One cancelled panel for each of the two export buttons pushed below.
    panels.cancel();
    panels.cancel();
    DialogPreview dialog(Mode::Apc, sources());
    bool stillUp = false;
    QTimer::singleShot(0, [&] {
        dialog.pushExportButton();
        dialog.pushExportCSVButton();
        // Asked after both cancelled exports and before Cancel, since runModal's result alone
        // would not show that the dialog had stayed up until then.
        stillUp = platform::ModalSession::isRunning(*dialog.window());
        dialog.pushCancelButton();
    });
    EXPECT_EQ(dialog.runModal(), 0);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(AppParam::outputImagePath, "/kept/pic.png");
    EXPECT_EQ(AppParam::outputPreviewCSVPath, "");
    dialog.closeWindow();
}

TEST_F(DialogPreviewTest, FailedWriteSaysSoAndStillCloses) {
    // The parent folders do not exist, so the file cannot be opened for writing.
    panels.choose(folder + "/no/such/folder/ranking.csv");
    DialogPreview dialog(Mode::Heatmap, sources());
    QTimer::singleShot(0, [&] { dialog.pushExportCSVButton(); });
    // The code is 1, as after a successful export; only the message tells the two apart.
    EXPECT_EQ(dialog.runModal(), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"CanNotWriteToThisFolder"});
    dialog.closeWindow();
}

// Each image is rendered under its own name. The check itself looks at one pixel, which must have
// the colour of the picture handed in by sources().
TEST_F(DialogPreviewTest, LooksRightInEveryThemeAndLanguage) {
    const struct {
        AppTheme theme;
        AppLanguage language;
        Mode mode;
        const char* name;
    } cases[] = {{AppTheme::Light, AppLanguage::English, Mode::Heatmap, "light-en-heat"},
                 {AppTheme::Dark, AppLanguage::English, Mode::Apc, "dark-en-apc"},
                 {AppTheme::Light, AppLanguage::Japanese, Mode::Apc, "light-ja-apc"},
                 {AppTheme::Dark, AppLanguage::Japanese, Mode::Heatmap, "dark-ja-heat"}};
    for (const auto& c : cases) {
        AppParam::appTheme = c.theme;
        AppParam::appLanguage = c.language;
        DialogPreview dialog(c.mode, sources());
        dialog.createPreviewImage();
        const QImage shot = test::renderToPng(*dialog.window(), std::string("preview-") + c.name);
        // The keyboard picture shows in the middle of its view.
        const QPoint middle = dialog.previewKeyboardImageView->mapTo(
            dialog.window(), dialog.previewKeyboardImageView->rect().center());
        EXPECT_TRUE(test::pixelIs(shot, middle.x(), middle.y(), QColor(30, 30, 200))) << c.name;
    }
}

}  // namespace
}  // namespace kalvero

namespace kalvero {
namespace {

// openFromMainWindow blocks until its modal session ends, so the timer looks at the mask and the
// mode while the dialog is up and then stops the session. Without that stop the call would not
// return.
TEST_F(DialogPreviewTest, OpenRunsOverTheMaskedMainWindowAndResetsTheMode) {
    bool masked = false;
    QTimer::singleShot(0, [&] {
        masked = main_.hasMaskView();
        EXPECT_EQ(AppParam::previewMode, Mode::Heatmap);
        QWidget* window = platform::ModalSession::current();
        ASSERT_NE(window, nullptr);
        platform::ModalSession::stop(*window, 0);
    });
    // The temporary dialog lives until the end of this statement, which covers the whole modal
    // run.
    DialogPreview(Mode::Heatmap, sources()).openFromMainWindow();
    EXPECT_TRUE(masked);
    EXPECT_FALSE(main_.hasMaskView());
    EXPECT_EQ(AppParam::previewMode, Mode::None);
}

}  // namespace
}  // namespace kalvero
