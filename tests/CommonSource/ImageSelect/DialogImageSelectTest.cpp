/*
 * Drives the real image select dialog, with scripted file panels and a recording message box in
 * place of user interaction. Most tests follow one path: queue a panel answer if a panel will
 * open, build a dialog, call SelectImage, act on its controls, then read its public fields or the
 * file written by SaveClipImage. The crop canvas holds the picture as loaded and the image canvas
 * the blurred one, so comparing the two shows what the blur did. Tests that run the dialog modally
 * must queue their clicks or notifications before runModal, because that call blocks until the
 * dialog ends.
 */
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <string>
#include <vector>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/ImageSelect/DialogImageSelect.h"
#include "CommonSource/ImageSelect/EditImageView.h"
#include "CommonSource/ImageSelect/ImageCropCanvas.h"
#include "CommonSource/ImageSelect/ImageSelectTestSupport.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Pump.h"
#include "platform/ui/ModalSession.h"
#include "support/FileSizeLimit.h"
#include "support/QtMainLoop.h"
#include "support/ScriptedFilePanel.h"
#include "support/TestMainController.h"

namespace kalvero {
namespace {

using Variant = DialogImageSelect::Variant;

// With no Pictures location on the system, value(0) gives an empty string instead of reading past
// the end of the list.
QString picturesFolder() {
    return QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0);
}

// A file that cannot be opened gives an empty array, so comparing the result with non-empty
// expected content fails and a lost file does not go unnoticed.
QByteArray fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The canvas fits pictures in single precision.
::testing::AssertionResult near(const QRectF& actual, const QRectF& expected) {
    // Each of the four numbers may be off by less than a thousandth. A NaN makes its comparison
    // false, so it counts as a mismatch.
    const bool close = std::abs(actual.x() - expected.x()) < 1e-3 &&
                       std::abs(actual.y() - expected.y()) < 1e-3 &&
                       std::abs(actual.width() - expected.width()) < 1e-3 &&
                       std::abs(actual.height() - expected.height()) < 1e-3;
    if (close) {
        return ::testing::AssertionSuccess();
    }
    // The failure text carries only the actual rectangle; callers stream the name of their table
    // row after it where they have one.
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", "
                                         << actual.width() << ", " << actual.height() << ")";
}

// Pumps events until `done`, within a generous bound of real time.
template <typename Done>
bool pumpUntil(Done done) {
    // The namespace qualification is needed: the plain name would find this one-parameter template
    // instead of the support function, which also takes the limits.
    return kalvero::test::pumpUntil(done, {0, std::chrono::seconds(10)});
}

// Gives each test fresh application parameters, a scripted panel queue and an 800 × 400 picture on
// disk. Message boxes are not shown; their text is collected in `messages`, so a test that checks
// them per table row has to clear the vector itself.
class DialogImageSelectTest : public ::testing::Test {
  protected:
    DialogImageSelectTest() { test::uiApplication(); }

    void SetUp() override {
        // The reset comes first because the language and main controller set after it must survive
        // it.
        AppParam::resetForTesting();
        AppParam::appLanguage = AppLanguage::English;
        AppParam::mainController = &main_;
        AppUtil::setMessageBoxPresenter(
            [this](const std::string& message, const std::string&, const std::string&) {
                // Only the first argument is kept. The tests compare it with message keys such as
                // MsgFileIsInvalidOrCorrupted, not with translated text.
                messages.push_back(message);
                return 1;
            });
        picture = test::writePicture("picture.png", QSize(800, 400));
    }
    void TearDown() override {
        // The presenter captured `this`, so it has to go before the fixture is destroyed; TearDown
        // runs ahead of the destructor.
        AppUtil::setMessageBoxPresenter(nullptr);
        AppParam::resetForTesting();
    }

    std::string savePath(const std::string& name) const {
        return test::pictureFolder() + "/" + name;
    }

    test::TestMainController main_;
    test::ScriptedFilePanels panels;
    std::vector<std::string> messages;
    std::string picture;
};

// With the load flag set, a missing or damaged stored picture is not an error for the caller:
// SelectImage returns NoError and tells the user once. The rest of the setup is skipped too, so
// the given blur of 20 is not applied and the field stays at -1. No panel opens as a substitute.
TEST_F(DialogImageSelectTest, StoredPictureThatCannotBeReadOpensAnEmptyDialog) {
    const std::string paths[] = {test::pictureFolder() + "/gone.png",
                                 test::writeBytes("corrupt.png", "\x89PNG broken")};
    for (const std::string& path : paths) {
        messages.clear();
        DialogImageSelect dialog(0, 0, true);
        EXPECT_EQ(dialog.SelectImage(nullptr, path, QRectF(), true, 20), AppError::NoError);
        EXPECT_EQ(messages, std::vector<std::string>{"MsgFileIsInvalidOrCorrupted"});
        EXPECT_FALSE(dialog.cropCanvas->image.has_value());
        EXPECT_FALSE(dialog.imageCanvas->image().has_value());
        EXPECT_TRUE(dialog.imagePath->text().isEmpty());
        EXPECT_TRUE(dialog.blurDisp->text().isEmpty());
        EXPECT_EQ(dialog.blur, -1.0);
        EXPECT_TRUE(panels.requests.empty());
    }
}

// The panel starts at the previous picture's own path if that file exists, and at the Pictures
// folder if the path is empty or leads nowhere. Cancelling returns UiCancel and leaves both the
// canvas and the access path empty.
TEST_F(DialogImageSelectTest, OpenPanelStartsAtThePreviousPictureAndCancelChangesNothing) {
    const struct {
        std::string defaultPath;
        QString start;
    } cases[] = {{"", picturesFolder()},
                 {picture, QString::fromStdString(picture)},
                 {"/no/such/folder/picture.png", picturesFolder()}};
    for (const auto& c : cases) {
        // The panel script is shared by the rows, so old requests are dropped to let the count of
        // one hold for each row.
        panels.requests.clear();
        panels.cancel();
        DialogImageSelect dialog(0, 0, true);
        EXPECT_EQ(dialog.SelectImage(nullptr, c.defaultPath, QRectF(), false, 0),
                  AppError::UiCancel);
        ASSERT_EQ(panels.requests.size(), 1U);
        EXPECT_EQ(panels.requests[0].kind, platform::FilePanel::Kind::OpenFile);
        EXPECT_EQ(panels.requests[0].directory, c.start) << c.defaultPath;
        EXPECT_TRUE(panels.requests[0].nameFilters.join(' ').contains("*.png"));
        EXPECT_FALSE(dialog.cropCanvas->image.has_value());
        EXPECT_EQ(dialog.accessPath, std::string());
    }
}

// Unlike a stored picture that fails to load, a bad file chosen in the panel is returned as
// FileRead. The message appears as well, and the earlier picture and its access path stay in
// place, which the 800 × 400 size and the path confirm after each attempt.
TEST_F(DialogImageSelectTest, UnreadableChoiceIsToldAndKeepsThePicture) {
    const std::string bad[] = {test::writeBytes("notes.png", "plain text"),
                               test::writeBytes("nothing.png", QByteArray())};
    DialogImageSelect dialog(0, 0, true);
    panels.choose(QString::fromStdString(picture));
    ASSERT_EQ(dialog.SelectImage(nullptr, "", QRectF(), false, 0), AppError::NoError);
    for (const std::string& path : bad) {
        messages.clear();
        panels.choose(QString::fromStdString(path));
        EXPECT_EQ(dialog.SelectImageDialog(nullptr, picture, QRectF()), AppError::FileRead);
        EXPECT_EQ(messages, std::vector<std::string>{"MsgFileIsInvalidOrCorrupted"});
        ASSERT_TRUE(dialog.cropCanvas->image.has_value());
        EXPECT_EQ(dialog.cropCanvas->image->size(), QSize(800, 400));
        EXPECT_EQ(dialog.accessPath, picture);
    }
    // Confirmed without a file: nothing loaded, no error.
    panels.choose(QString());
    EXPECT_EQ(dialog.SelectImageDialog(nullptr, picture, QRectF()), AppError::NoError);
    EXPECT_EQ(dialog.accessPath, picture);
}

TEST_F(DialogImageSelectTest, StoredCropIsRestoredOnlyForTheSamePictureAndAFittingRatio) {
    // It has the same size as the default picture, so the row that chooses it differs from a
    // restorable one by its path and not by its dimensions.
    const std::string other = test::writePicture("other.png", QSize(800, 400));
    // The dialog's canvas fits 800 × 400 at (5, 17.5, 490, 245); the largest
    // centred 1 : 1 crop is (127.5, 17.5, 245, 245).
    const QRectF centred(127.5, 17.5, 245, 245);
    const struct {
        const char* what;
        double aspect;
        bool loadImage;
        std::string chosen;
        QRectF stored, expected;
    } cases[] = {
        {"same ratio", 1, true, "", {100, 50, 200, 200}, {100, 50, 200, 200}},
        {"ratio off by 0.1 or more", 1, true, "", {100, 50, 300, 200}, centred},
        {"beyond the picture's pixels", 1, true, "", {700, 300, 200, 200}, centred},
        {"free ratio", 0, true, "", {10, 10, 50, 30}, {10, 10, 50, 30}},
        {"same file from the panel, any ratio",
         1,
         false,
         picture,
         {100, 50, 300, 200},
         {100, 50, 300, 200}},
        {"another file from the panel", 1, false, other, {100, 50, 200, 200}, centred},
    };
    for (const auto& c : cases) {
        // Rows with an empty choice load the stored path directly and open no panel, so there is
        // no answer to queue for them.
        if (!c.chosen.empty()) {
            panels.choose(QString::fromStdString(c.chosen));
        }
        DialogImageSelect dialog(c.aspect, c.aspect, true);
        EXPECT_EQ(dialog.SelectImage(nullptr, picture, c.stored, c.loadImage, 0),
                  AppError::NoError);
        EXPECT_TRUE(near(dialog.cropCanvas->imageCrop, c.expected)) << c.what;
    }

    // The select button never restores a crop, even of the same file.
    DialogImageSelect dialog(1, 1, true);
    ASSERT_EQ(dialog.SelectImage(nullptr, picture, QRectF(100, 50, 200, 200), true, 0),
              AppError::NoError);
    panels.choose(QString::fromStdString(picture));
    dialog.selectButton_Click();
    EXPECT_TRUE(near(dialog.cropCanvas->imageCrop, centred));
}

// Values outside 0 to 100 are clamped: -1 becomes 0 and 250 becomes 100. The field, the slider and
// the label must agree afterwards.
TEST_F(DialogImageSelectTest, BlurValueIsLimitedAndShownAsAWholePercentage) {
    const struct {
        double given, blur;
        const char* shown;
    } cases[] = {{-1, 0, "0%"}, {250, 100, "100%"}, {12, 12, "12%"}};
    for (const auto& c : cases) {
        panels.choose(QString::fromStdString(picture));
        DialogImageSelect dialog(0, 0, true);
        ASSERT_EQ(dialog.SelectImage(nullptr, "", QRectF(), false, c.given), AppError::NoError);
        EXPECT_EQ(dialog.blur, c.blur);
        EXPECT_EQ(dialog.blurSlider->value(), static_cast<int>(c.blur));
        EXPECT_EQ(dialog.blurDisp->text(), QString(c.shown));
    }

    panels.choose(QString::fromStdString(picture));
    DialogImageSelect dialog(0, 0, true);
    ASSERT_EQ(dialog.SelectImage(nullptr, "", QRectF(), false, 0), AppError::NoError);
    // At zero blur the shown picture equals the loaded one. This is the baseline that makes the
    // pixel difference checked further down attributable to the slider.
    EXPECT_EQ(*dialog.imageCanvas->image(), *dialog.cropCanvas->image);
    // Setting the slider from code must update the blur, the label and the shown picture just as a
    // user's drag would, while the crop canvas keeps its unblurred copy.
    dialog.blurSlider->setValue(30);
    EXPECT_EQ(dialog.blur, 30);
    EXPECT_EQ(dialog.blurDisp->text(), QString("30%"));
    EXPECT_NE(dialog.imageCanvas->image()->pixel(200, 100),
              dialog.cropCanvas->image->pixel(200, 100));
}

TEST_F(DialogImageSelectTest, SavesTheCropOfThePictureInItsPixels) {
    // 1 : 1 on 800 × 400: the crop with its extra point around it reaches
    // beyond the picture and is cut to 404 × 400 pixels from x = 198.
    DialogImageSelect dialog(1, 1, true);
    ASSERT_EQ(dialog.SelectImage(nullptr, picture, QRectF(), true, 0), AppError::NoError);
    const std::string path = savePath("square.png");
    ASSERT_EQ(dialog.SaveClipImage(path), AppError::NoError);
    const QImage saved(QString::fromStdString(path));
    const QImage source(QString::fromStdString(picture));
    // The canvas scale is 490 / 800 = 0.6125. The crop widened by one point runs from 126.5 to
    // 373.5, which is pixel 198.4 to 601.6, so columns 198 to 601 are saved: 404 of them.
    // Vertically it would run from -1.6 to 401.6 and is cut to the 400 rows that exist.
    EXPECT_EQ(saved.size(), QSize(404, 400));
    EXPECT_EQ(saved.pixel(0, 0), source.pixel(198, 0));
    EXPECT_EQ(saved.pixel(3, 0), source.pixel(201, 0));
    // Columns 198 and 201 have different colours. Without this check, a picture of one colour
    // there would satisfy the two comparisons above whatever the crop's start.
    EXPECT_NE(saved.pixel(0, 0), saved.pixel(3, 0));

    // Free ratio, never dragged, no blur: the whole picture, pixel for pixel.
    DialogImageSelect whole(0, 0, true);
    ASSERT_EQ(whole.SelectImage(nullptr, picture, QRectF(), true, 0), AppError::NoError);
    ASSERT_EQ(whole.SaveClipImage(savePath("whole.png")), AppError::NoError);
    // Images of different pixel formats do not compare equal in Qt, and a reloaded PNG may come
    // back in another format than the source, hence the conversion first.
    EXPECT_EQ(
        QImage(QString::fromStdString(savePath("whole.png"))).convertToFormat(source.format()),
        source);
}

// Blurring a single colour must give the same colour up to the borders. A blur that mixed in black
// or transparent pixels from beyond the edge would change the outermost rows and columns, which is
// why the whole saved picture is scanned.
TEST_F(DialogImageSelectTest, BlurredUniformPictureStaysUniform) {
    const QColor fill(180, 40, 70);
    QImage uniform(300, 200, QImage::Format_ARGB32);
    uniform.fill(fill);
    const std::string path = savePath("uniform.png");
    ASSERT_TRUE(uniform.save(QString::fromStdString(path)));
    DialogImageSelect dialog(1, 1, true);
    ASSERT_EQ(dialog.SelectImage(nullptr, path, QRectF(), true, 60), AppError::NoError);
    ASSERT_EQ(dialog.SaveClipImage(savePath("uniform-out.png")), AppError::NoError);
    const QImage saved(QString::fromStdString(savePath("uniform-out.png")));
    // A null image has zero width and height, so without this check the loops would run no
    // iteration and the test would pass on a missing file.
    ASSERT_FALSE(saved.isNull());
    for (int y = 0; y < saved.height(); ++y) {
        for (int x = 0; x < saved.width(); ++x) {
            // An assertion rather than an expectation, so that a wrong blur reports its first bad
            // pixel and not thousands. The comparison includes alpha, which fill.rgb() gives as
            // opaque.
            ASSERT_EQ(saved.pixel(x, y), fill.rgb()) << x << "," << y;
        }
    }
}

// SaveClipImage must report FileWrite and leave the existing target byte for byte as it was, both
// when there is no picture to write and when writing breaks off part of the way.
TEST_F(DialogImageSelectTest, FailedSaveLeavesTheOldFile) {
    const std::string target = savePath("kept.png");
    test::writeBytes("kept.png", "old picture");

    // No picture (cleared): nothing to write.
    DialogImageSelect cleared(0, 0, true);
    ASSERT_EQ(cleared.SelectImage(nullptr, picture, QRectF(), true, 0), AppError::NoError);
    cleared.clearButton_Click();
    EXPECT_EQ(cleared.SaveClipImage(target), AppError::FileWrite);
    EXPECT_EQ(fileBytes(target), QByteArray("old picture"));

    // A write that runs out of space half-way (a file size limit stands in for
    // a full disk); the noise picture is far larger than the limit.
    QImage noise(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            // Random pixels hardly compress: 300 × 300 at three bytes each is about 270,000 bytes,
            // far above the limit of 4096 used below.
            noise.setPixel(x, y, QRandomGenerator::global()->generate());
        }
    }
    const std::string noisy = savePath("noise.png");
    ASSERT_TRUE(noise.save(QString::fromStdString(noisy)));
    DialogImageSelect dialog(0, 0, false);
    ASSERT_EQ(dialog.SelectImage(nullptr, noisy, QRectF(), true, 0), AppError::NoError);
    // The limit lives only inside the lambda, so it covers the save alone. It is lifted before the
    // result is checked and the target is read again.
    const AppError result = [&] {
        const test::FileSizeLimit limit(4096);
        return dialog.SaveClipImage(target);
    }();
    EXPECT_EQ(result, AppError::FileWrite);
    EXPECT_EQ(fileBytes(target), QByteArray("old picture"));
}

// Clearing removes the picture, the crop and the displayed path, yet accessPath and the blur of 25
// remain for the caller to read after OK.
TEST_F(DialogImageSelectTest, ClearEmptiesThePictureButKeepsPathAndBlur) {
    DialogImageSelect dialog(0, 0, true);
    ASSERT_EQ(dialog.SelectImage(nullptr, picture, QRectF(), true, 25), AppError::NoError);
    // The timer fires once runModal is processing events; clicking before that call would find no
    // running session to end.
    QTimer::singleShot(0, [&] {
        dialog.clearButton->click();
        dialog.okButton->click();
    });
    EXPECT_EQ(dialog.runModal(), 1);
    EXPECT_FALSE(dialog.imageCanvas->image().has_value());
    EXPECT_FALSE(dialog.cropCanvas->image.has_value());
    EXPECT_EQ(dialog.cropCanvas->imageCrop, QRectF());
    EXPECT_TRUE(dialog.imagePath->text().isEmpty());
    EXPECT_EQ(dialog.accessPath, picture);
    EXPECT_EQ(dialog.blur, 25);
    dialog.closeWindow();
}

// The same notification ends the modal session with code 0 in one variant and is ignored in the
// other, where OK is still needed and gives code 1.
TEST_F(DialogImageSelectTest, UnpluggingClosesOnlyTheConfigurationApplicationsDialog) {
    const struct {
        Variant variant;
        bool closes;
    } cases[] = {{DialogImageSelect::configurationApplication(), true},
                 {DialogImageSelect::hub(), false}};
    for (const auto& c : cases) {
        panels.choose(QString::fromStdString(picture));
        DialogImageSelect dialog(0, 0, false, c.variant);
        ASSERT_EQ(dialog.SelectImage(nullptr, "", QRectF(), false, 0), AppError::NoError);
        bool checked = false;
        bool stillUp = false;
        QTimer::singleShot(0, [&] {
            platform::NotificationCenter::defaultCenter().post(
                std::string(AppParam::PLUGINOFF_CLOSE_DIALOG));
            // The delay gives the notification time to take effect before the session's state is
            // sampled.
            QTimer::singleShot(20, [&] {
                stillUp = platform::ModalSession::isRunning(*dialog.window());
                if (stillUp) {
                    // Where the dialog ignores the notification, this click is what lets runModal
                    // return; without it the test would hang.
                    dialog.okButton->click();
                }
                checked = true;
            });
        });
        const int code = dialog.runModal();
        // If the notification closed the dialog, runModal may return before the inner timer has
        // fired. That callback refers to the dialog and the local flags, so it must have run
        // before this iteration destroys them.
        ASSERT_TRUE(pumpUntil([&] { return checked; }));
        EXPECT_EQ(stillUp, !c.closes);
        EXPECT_EQ(code, c.closes ? 0 : 1);
        dialog.closeWindow();
    }
}

// With a panel open on top of the dialog, the notification has to end both: the panel is closed
// from outside and runModal returns 0. The dialog is built without naming a variant, so this also
// covers the default one.
TEST_F(DialogImageSelectTest, UnpluggingTakesAwayTheOpenPanelOfTheSelectButton) {
    panels.choose(QString::fromStdString(picture));
    DialogImageSelect dialog(0, 0, true);
    ASSERT_EQ(dialog.SelectImage(nullptr, "", QRectF(), false, 0), AppError::NoError);
    // The callback posts the notification while the panel is up, which a timer set beforehand
    // could not guarantee.
    panels.stayUntilClosed([] {
        platform::NotificationCenter::defaultCenter().post(
            std::string(AppParam::PLUGINOFF_CLOSE_DIALOG));
    });
    QTimer::singleShot(0, [&] { dialog.selectButton->click(); });
    EXPECT_EQ(dialog.runModal(), 0);
    EXPECT_EQ(panels.closedFromOutside, 1);
    // The picture chosen before stays.
    EXPECT_TRUE(dialog.cropCanvas->image.has_value());
    dialog.closeWindow();
}

// The panel is needed twice, first by SelectImage and then by the select button. One variant
// creates it once and reuses it, the other creates a new one each time.
TEST_F(DialogImageSelectTest, OnlyTheConfigurationApplicationKeepsOnePanel) {
    const struct {
        Variant variant;
        int panelsMade;
    } cases[] = {{DialogImageSelect::configurationApplication(), 1}, {DialogImageSelect::hub(), 2}};
    for (const auto& c : cases) {
        panels.created = 0;
        // One cancel is queued for each of the two openings, so neither is left without an answer.
        panels.cancel();
        panels.cancel();
        DialogImageSelect dialog(1, 1, false, c.variant);
        dialog.SelectImage(nullptr, "", QRectF(), false, 0);
        dialog.selectButton_Click();
        EXPECT_EQ(panels.created, c.panelsMade);
        EXPECT_TRUE(dialog.gridBlue->isHidden());
    }
}

}  // namespace
}  // namespace kalvero

namespace kalvero {
namespace {

// The title shows that the language took effect, and the colour at the canvas centre shows that
// the picture is really drawn, whatever the theme.
TEST_F(DialogImageSelectTest, ShowsThePictureAndItsTextsInEveryThemeAndLanguage) {
    const struct {
        AppTheme theme;
        AppLanguage language;
        const char* name;
        const char* title;
    } cases[] = {{AppTheme::Light, AppLanguage::English, "light-en", "Edit Image"},
                 {AppTheme::Dark, AppLanguage::English, "dark-en", "Edit Image"},
                 {AppTheme::Light, AppLanguage::Japanese, "light-ja", "画像の編集"},
                 {AppTheme::Dark, AppLanguage::Japanese, "dark-ja", "画像の編集"}};
    for (const auto& c : cases) {
        // Both settings precede the dialog's construction, so whatever it reads while being built
        // already matches the row.
        AppParam::appTheme = c.theme;
        AppParam::appLanguage = c.language;
        DialogImageSelect dialog(1, 1, true);
        ASSERT_EQ(dialog.SelectImage(nullptr, picture, QRectF(), true, 0), AppError::NoError);
        EXPECT_EQ(dialog.titleLabel->text(), QString::fromUtf8(c.title));
        const QImage shot =
            test::renderToPng(*dialog.window(), std::string("image-select-") + c.name);
        // The picture's light part shows in the middle of the canvas.
        const QPoint middle =
            dialog.canvasBase->mapTo(dialog.window(), dialog.canvasBase->rect().center());
        EXPECT_TRUE(test::pixelIs(shot, middle.x(), middle.y(), QColor(40, 160, 220)));
    }
}

}  // namespace
}  // namespace kalvero
