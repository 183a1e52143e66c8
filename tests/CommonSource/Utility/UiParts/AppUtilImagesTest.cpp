/*
 * Checks how pictures are loaded for the user interface: built-in ones chosen by the current
 * theme, and user pictures taken from files in the shared folder. The theme is static state of
 * AppParam, so the fixture resets it before and after each test. The user picture test writes real
 * PNG files and watches the getters follow each change on disk.
 */
#include <QImage>
#include <filesystem>
#include <string>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/core/Folders.h"
#include "platform/ui/UiTestSupport.h"

using kalvero::AppParam;
using kalvero::AppTheme;
namespace AppUtil = kalvero::AppUtil;

namespace {

class AppUtilImagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kalvero::test::uiApplication();
        AppParam::resetForTesting();
    }
    void TearDown() override { AppParam::resetForTesting(); }

    static std::string sharedFolder() {
        const auto folder = kalvero::platform::Folders::sharedFolder();
        EXPECT_TRUE(folder);
        std::filesystem::create_directories(*folder);
        return *folder;
    }

    // ASSERT_TRUE returns from this helper alone and needs it to be void; the calling test goes on
    // after a failed save.
    static void writePicture(const std::string& path, const QColor& colour) {
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    }
};

TEST_F(AppUtilImagesTest, ThemedPictureFollowsTheTheme) {
    AppParam::appTheme = AppTheme::Dark;
    const auto dark = AppUtil::getImageLightOrDark("icon-more@2x.png");
    AppParam::appTheme = AppTheme::Light;
    const auto light = AppUtil::getImageLightOrDark("icon-more@2x.png");
    ASSERT_TRUE(dark && light);
    // Qt takes "@2x" in a file name as a pixel ratio of 2. The pixel positions below count real
    // pixels, not scaled ones.
    EXPECT_EQ(dark->devicePixelRatio(), 2.0);
    EXPECT_EQ(dark->pixelColor(20, 20).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(light->pixelColor(20, 20).rgb(), QColor(103, 103, 103).rgb());
    EXPECT_FALSE(AppUtil::getImageLightOrDark("icon-none@2x.png"));
}

// The user pictures are read at every call from the shared folder.
TEST_F(AppUtilImagesTest, UserPicturesAreReadFromTheSharedFolder) {
    const struct {
        const char* file;
        std::optional<QImage> (*get)();
    } pictures[] = {{"AppBackgroundImage.png", &AppUtil::getAppBackgroundImage},
                    {"UserImage.png", &AppUtil::getUserImage},
                    {"PanelImage.png", &AppUtil::getKeyboardPanelImage}};
    const std::string folder = sharedFolder();
    for (const auto& picture : pictures) {
        const std::string path = folder + "/" + picture.file;
        EXPECT_FALSE(picture.get()) << picture.file;
        writePicture(path, Qt::red);
        auto first = picture.get();
        ASSERT_TRUE(first) << picture.file;
        EXPECT_EQ(first->pixelColor(0, 0).rgb(), QColor(Qt::red).rgb());
        // Writing over the same path shows that the getter keeps no earlier picture: a cached one
        // would still be red.
        writePicture(path, Qt::blue);
        EXPECT_EQ(picture.get()->pixelColor(0, 0).rgb(), QColor(Qt::blue).rgb());
        // Ten bytes keep the eight-byte PNG signature but no complete header, so the file exists
        // and looks like a PNG yet cannot be decoded. The getter must answer with no value, not
        // with a null image.
        std::filesystem::resize_file(path, 10);  // unreadable now
        EXPECT_FALSE(picture.get()) << picture.file;
    }
}

}  // namespace
