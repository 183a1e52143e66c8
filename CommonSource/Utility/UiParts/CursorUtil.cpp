/*
 * Makes mouse cursors from picture files; each public method only chooses a file name, and one
 * helper does the loading. QPixmap needs a running QGuiApplication, so none of them may be called
 * before it exists.
 */
#include "CommonSource/Utility/UiParts/CursorUtil.h"

#include <QPixmap>
#include <string>

#include "platform/core/Folders.h"
#include "platform/ui/ImageLibrary.h"

namespace kalvero {
namespace {

// Used for both x and y, so the click point is right only for pictures drawn around pixel (8, 8).
constexpr int kHotSpot = 8;

std::optional<QCursor> cursorFromPicture(const std::string& name) {
    const auto resources = platform::Folders::resources();
    if (!resources) {
        return std::nullopt;
    }
    const auto picture = platform::ImageLibrary::load(*resources + "/cursors/" + name + ".png");
    if (!picture) {
        return std::nullopt;
    }
    return QCursor(QPixmap::fromImage(*picture), kHotSpot, kHotSpot);
}

}  // namespace

std::optional<QCursor> CursorUtil::move() {
    return cursorFromPicture("move");
}

std::optional<QCursor> CursorUtil::lefttop() {
    return cursorFromPicture("resize-nw-se");
}

std::optional<QCursor> CursorUtil::righttop() {
    return cursorFromPicture("resize-ne-sw");
}

std::optional<QCursor> CursorUtil::topbotton() {
    return cursorFromPicture("resize-n-s");
}

std::optional<QCursor> CursorUtil::leftright() {
    return cursorFromPicture("resize-e-w");
}

}  // namespace kalvero
