#pragma once

#include <QColor>
#include <QImage>

namespace kalvero {
class ThemedButton;
}

namespace kalvero::q2 {

// The older program's utilities that touch pictures, buttons and the
// appearance. They need Qt's GUI, so they live apart from q2::AppUtil and
// only UI code links them.
class AppUtilUi {
  public:
    AppUtilUi() = delete;

    // Makes the picture's size in points its size in pixels (one pixel a
    // point), as the device picker shows thumbnails; a null picture stays.
    static void convertImageSizeToDpi72(QImage& image);
    // Gives the button's current title the UI font of 14, the colour and the
    // alignment, whatever colour its cell would give it.
    static void setAlignmentButton(ThemedButton& button, Qt::Alignment alignment,
                                   const QColor& color);
    // Whether the application's appearance is dark: its window colour is
    // closer to black than to white.
    static bool isDarkMode();
};

}  // namespace kalvero::q2
