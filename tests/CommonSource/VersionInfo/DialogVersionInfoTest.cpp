/*
 * Opens the About window, closes it by button and by key, and draws it in each theme and language.
 * The caller owns the dialog through a unique_ptr that show() fills, while the window inside it
 * goes away when it is closed. Closing leaves the deletion of the window to the event loop, which
 * does not run here, so the tests deliver the pending deletions themselves.
 */
#include <QCoreApplication>
#include <QLabel>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/VersionInfo/BundleInfo.h"
#include "CommonSource/VersionInfo/DialogVersionInfo.h"
#include "support/TextFit.h"
#include "support/WindowInput.h"

namespace kalvero::test {
namespace {

// The About window of the older program, in English unless a case says otherwise.
class DialogVersionInfoTest : public ControlsTest {
  protected:
    // The values are set after the base set-up, so they are the ones that hold when a test starts.
    void SetUp() override {
        ControlsTest::SetUp();
        AppParam::appLanguage = AppLanguage::English;
        AppParam::applicationType = ApplicationType::Q2;
    }
};

TEST_F(DialogVersionInfoTest, ShowsTheProgramAndOpensOnce) {
    std::unique_ptr<DialogVersionInfo> about;
    DialogVersionInfo::show(about, nullptr);
    ASSERT_TRUE(about && about->window());
    QWidget* first = about->window();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(about->appLabel->text(), QString("KALVERO Q2 Software"));
    EXPECT_EQ(about->versionLabel->text(),
              QString("Version ") + QString::fromStdString(BundleInfo::shortVersionString()));
    EXPECT_FALSE(about->copyrightLabel->text().isEmpty());

    // A second About raises the same window.
    DialogVersionInfo* same = about.get();
    DialogVersionInfo::show(about, nullptr);
    EXPECT_EQ(about.get(), same);
    EXPECT_EQ(about->window(), first);

    // After OK the next About builds a new one.
    EXPECT_TRUE(input::click(*about->okButton));
    EXPECT_EQ(about->window(), nullptr);
    DialogVersionInfo::show(about, nullptr);
    EXPECT_NE(about.get(), same);
    ASSERT_NE(about->window(), nullptr);
    EXPECT_TRUE(about->window()->isVisible());

    // The texts are chosen when a dialog is built, so the language is switched first and a second
    // dialog made.
    AppParam::appLanguage = AppLanguage::Japanese;
    DialogVersionInfo japanese;
    EXPECT_TRUE(japanese.versionLabel->text().startsWith(QString::fromUtf8("バージョン ")));
    about->pushOK();
    // Carries out deletions asked for with deleteLater(), which would otherwise wait for an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Return and Escape close it as OK does.
TEST_F(DialogVersionInfoTest, ReturnOrEscapeClosesIt) {
    // Each key gets a dialog of its own, since the first one is closed by its key.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        std::unique_ptr<DialogVersionInfo> about;
        DialogVersionInfo::show(about, nullptr);
        ASSERT_TRUE(about && about->window());
        input::key(*about->window(), key);
        EXPECT_EQ(about->window(), nullptr) << key;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DialogVersionInfoTest, DrawnWholeInBothThemesAndLanguages) {
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            // Theme and language have to be set before the dialog is built below.
            useTheme(theme);
            AppParam::appLanguage = language;
            // The name tells the four pictures apart, for example "about-dark-ja".
            const std::string name = std::string("about") +
                                     (theme == AppTheme::Dark ? "-dark" : "-light") +
                                     (language == AppLanguage::Japanese ? "-ja" : "-en");
            DialogVersionInfo about;
            about.window()->show();
            renderToPng(*about.window(), name);
            // An empty list means that no text is cut off by its widget; otherwise the failure
            // names the texts.
            EXPECT_EQ(cutTexts(about.window()), std::vector<std::string>{}) << name;
            about.pushOK();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

}  // namespace
}  // namespace kalvero::test
