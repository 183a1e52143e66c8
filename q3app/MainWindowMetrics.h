#pragma once

#include <QRect>
#include <QSize>

namespace kalvero::q3 {

// Sizes of the main window, in points, top-left origin. The window is laid
// out for its minimum size; a wider window widens the header, the keyboard
// area and the panel strip's clip, and the strip centres the selected pane in
// the extra width (movePane); a taller one moves the strip down with the
// window's bottom edge.
struct MainWindowMetrics {
    static constexpr QSize kMinimumSize{1280, 820};
    static constexpr QSize kDefaultSize = kMinimumSize;

    // Header bar across the top, with the title, the device name and the
    // buttons (undo, send, more, minimise, full screen, close) at the right.
    static constexpr int kHeaderHeight = 56;
    static constexpr int kHeaderButton = 36;
    static constexpr int kHeaderButtonGap = 8;
    static constexpr QRect kTitle{24, 12, 180, 32};
    static constexpr QRect kDeviceName{230, 12, 420, 32};
    static constexpr QRect kConnectionType{660, 12, 110, 32};

    // Side menu and keyboard area below the header.
    static constexpr int kBodyTop = 72;
    static constexpr int kMenuLeft = 20;
    static constexpr int kKeyboardLeft = 256;
    static constexpr int kKeyboardRightMargin = 20;
    static constexpr int kKeyboardHeight = 432;

    // The panel strip: a clip across the window's width at the bottom, and
    // inside it the panes side by side. A taller window keeps the space under
    // the strip, so the panes end where the window does.
    static constexpr int kStripTop = 520;
    static constexpr int kStripHeight = 280;
    static constexpr int kUnderStrip = kMinimumSize.height() - kStripTop - kStripHeight;
    static constexpr int stripTop(int windowHeight) {
        return windowHeight - kUnderStrip - kStripHeight;
    }
    static constexpr int kFirstPaneX = 80;
    static constexpr int kPaneGap = 20;
    static constexpr QSize kSmallPane{360, 280};
    static constexpr QSize kLargePane{3 * 360 + 2 * 20, 280};
    // Wide enough for every pane of the longest strip.
    static constexpr int kStripWidth = kFirstPaneX + 5 * (360 + 20) + 2 * (1120 + 20);

    // Scroll buttons at both ends of the strip.
    static constexpr QSize kScrollButton{40, 40};
    static constexpr int kScrollButtonMargin = 20;
};

}  // namespace kalvero::q3
