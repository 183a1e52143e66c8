/*
 * Builds each resize and move cursor from its picture and checks size, hot spot and ink, then
 * checks that a missing picture gives no value. The pictures are looked up through the
 * KALVERO_RESOURCES variable, which the second test redirects for a while.
 */
#include <QCursor>
#include <QPixmap>
#include <cstdlib>

#include "CommonSource/Utility/UiParts/CursorUtil.h"
#include "platform/core/TempFolder.h"
#include "platform/ui/UiTestSupport.h"

using kalvero::CursorUtil;

namespace {

using Maker = std::optional<QCursor> (*)();
constexpr Maker kCursors[] = {&CursorUtil::move, &CursorUtil::lefttop, &CursorUtil::righttop,
                              &CursorUtil::topbotton, &CursorUtil::leftright};

TEST(CursorUtil, EveryCursorHasItsHotSpotAtEightEight) {
    kalvero::test::uiApplication();
    for (Maker make : kCursors) {
        const auto cursor = make();
        ASSERT_TRUE(cursor);
        EXPECT_EQ(cursor->hotSpot(), QPoint(8, 8));
        const QPixmap picture = cursor->pixmap();
        EXPECT_EQ(picture.size(), QSize(16, 16));
        // Drawn over a white halo, the centre of each picture is inked.
        EXPECT_GT(picture.toImage().pixelColor(8, 8).alpha(), 200);
    }
}

TEST(CursorUtil, MissingPicturesGiveNoCursor) {
    kalvero::test::uiApplication();
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = std::getenv("KALVERO_RESOURCES");
    kalvero::platform::TempFolder empty;
    // The makers must look up their pictures at each call: cursors cached by the test above would
    // still be returned here.
    setenv("KALVERO_RESOURCES", empty.path().c_str(), 1);
    for (Maker make : kCursors) {
        EXPECT_FALSE(make());
    }
    // The variable belongs to the whole process, so later tests need it back.
    setenv("KALVERO_RESOURCES", saved.c_str(), 1);
}

}  // namespace
