/*
 * Checks the About dialog's texts and its single-window rule. The caller owns the dialog through a
 * unique_ptr that show() fills, reuses while the window is open and refills once it has been
 * closed.
 */
#include <QLabel>
#include <QTest>

#include "CommonSource/Controls/ZTButton.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "q3app/Dialog/VersionInfo/BundleInfo.h"
#include "q3app/Dialog/VersionInfo/DialogVersionInfo.h"

namespace kalvero::test {
namespace {

class DialogVersionInfoTest : public DialogTest {};

TEST_F(DialogVersionInfoTest, ShowsTheProgramAndOpensOnce) {
    // Set before show(), because the title is made from the application type; the fixture had
    // chosen Q3.
    AppParam::applicationType = ApplicationType::Q2;
    std::unique_ptr<DialogVersionInfo> about;
    DialogVersionInfo::show(about);
    ASSERT_TRUE(about && about->window());
    QWidget* first = about->window();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(about->appLabel->text(), QString("KALVERO Q2 Software"));
    EXPECT_EQ(about->versionLabel->text(),
              QString("Version ") + QString::fromStdString(BundleInfo::shortVersionString()));
    EXPECT_FALSE(about->copyrightLabel->text().isEmpty());

    // A second About raises the same window.
    DialogVersionInfo* same = about.get();
    DialogVersionInfo::show(about);
    EXPECT_EQ(about.get(), same);
    EXPECT_EQ(about->window(), first);

    // After OK the next About builds a new one.
    QTest::mouseClick(about->okButton, Qt::LeftButton);
    // OK drops the window but leaves the object in the pointer, so a null window() marks a closed
    // dialog.
    EXPECT_EQ(about->window(), nullptr);
    DialogVersionInfo::show(about);
    EXPECT_NE(about.get(), same);
    ASSERT_NE(about->window(), nullptr);
    EXPECT_TRUE(about->window()->isVisible());

    AppParam::appLanguage = AppLanguage::Japanese;
    DialogVersionInfo japanese;
    EXPECT_TRUE(japanese.versionLabel->text().startsWith(QString::fromUtf8("バージョン ")));
    about->pushOK();
    // The condition never holds, so this waits out its full limit after the close.
    waitFor([] { return false; }, 0.05);
}

}  // namespace
}  // namespace kalvero::test
