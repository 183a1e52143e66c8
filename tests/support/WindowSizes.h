#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/QtMainLoop.h"

namespace kalvero::test {

// The sizes a desktop gives a main window: its minimum (asked for smaller),
// maximised and full screen; on the offscreen screen of
// tests/support/screen-1920x1200.json the last two fill its 1920 × 1200.
enum class WindowSize { Minimum, Maximised, FullScreen };

struct WindowSizeCase {
    WindowSize size;
    const char* name;
};

inline constexpr WindowSizeCase kWindowSizes[] = {{WindowSize::Minimum, "minimum"},
                                                  {WindowSize::Maximised, "maximised"},
                                                  {WindowSize::FullScreen, "full-screen"}};

// The size the window system gives `window` at `size`.
inline QSize sizeAt(const QWidget& window, WindowSize size) {
    return size == WindowSize::Minimum ? window.minimumSize()
                                       : QGuiApplication::primaryScreen()->geometry().size();
}

// Brings `window` to `size` and waits until it has it and has laid itself out.
inline void showAt(QWidget& window, WindowSize size) {
    switch (size) {
        case WindowSize::Minimum:
            window.showNormal();
            window.resize(window.minimumSize() / 2);
            break;
        case WindowSize::Maximised:
            window.showMaximized();
            break;
        case WindowSize::FullScreen:
            window.showFullScreen();
            break;
    }
    const WaitBound bound{0, std::chrono::seconds(10)};
    pumpUntil([&] { return window.size() == sizeAt(window, size); }, bound);
    // The layouts the new size asked for have run once a pass of the queue
    // posted behind them moves no widget of the window.
    const auto geometries = [&window] {
        std::vector<QRect> all{window.geometry()};
        for (const QWidget* child : window.findChildren<QWidget*>()) {
            all.push_back(child->geometry());
        }
        return all;
    };
    std::vector<QRect> before = geometries();
    pumpUntil(
        [&] {
            if (!pumpPastQueue(bound)) {
                return false;
            }
            const std::vector<QRect> after = geometries();
            return std::exchange(before, after) == after;
        },
        bound);
}

// How far above the bottom edge of `picture` the painting in `column` ends:
// the number of rows at the bottom that keep the colour of the last one.
inline int spaceBelowPainting(const QImage& picture, int column) {
    const QRgb bottom = picture.pixel(column, picture.height() - 1);
    int row = picture.height() - 1;
    while (row >= 0 && picture.pixel(column, row) == bottom) {
        --row;
    }
    return picture.height() - 1 - row;
}

// Follows the space below a window's painting through the sizes of
// kWindowSizes, minimum first: a margin of a few points there, and the same
// margin at every larger size, never the window's extra height.
class SpaceBelowPainting {
  public:
    void expectAt(WindowSize size, int below) {
        if (size == WindowSize::Minimum) {
            atMinimum_ = below;
            EXPECT_GT(below, 0);
            EXPECT_LT(below, 40);
        } else {
            EXPECT_EQ(below, atMinimum_);
        }
    }

  private:
    int atMinimum_ = -1;
};

}  // namespace kalvero::test
