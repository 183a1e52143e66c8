#pragma once

#include <QCursor>
#include <optional>

namespace kalvero {

// The cursors of the crop canvas: move and four resize directions. Each is made
// anew from its picture in the resources' "cursors" folder, hot spot (8, 8);
// none when the picture cannot be read, so the caller keeps its cursor.
class CursorUtil {
  public:
    CursorUtil() = delete;

    static std::optional<QCursor> move();
    static std::optional<QCursor> lefttop();
    static std::optional<QCursor> righttop();
    static std::optional<QCursor> topbotton();
    static std::optional<QCursor> leftright();
};

}  // namespace kalvero
