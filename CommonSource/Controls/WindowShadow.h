#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace kalvero {

// The drop shadow of a clear, borderless window (a dialog, a message box, a
// pop-up menu), which the window system does not draw for such windows. It is
// a window of its own, just under the one it shades: shown before it, so
// that it stacks below, and moved, resized, shown and hidden with it. It
// takes no input and never becomes active. The shadow is the window's painted
// outline blurred, in the themed views' shadow look: grey on light, black on
// dark, 3 points down, blur radius 3. It shows only while the window system
// composites: without a compositor its clear pixels would be drawn black.
class WindowShadow : public QWidget {
  public:
    // `window` is a top-level window; the shadow stops following it when it
    // is destroyed.
    explicit WindowShadow(QWidget& window);
    ~WindowShadow() override;
    WindowShadow(const WindowShadow&) = delete;
    WindowShadow& operator=(const WindowShadow&) = delete;

    static constexpr double kRadius = 3.0;
    static constexpr int kOffsetDown = 3;

    // The shadow of a window whose painted pixels are `outline` (clear where
    // the window is clear), before its drop: larger by the blur's padding on
    // every side.
    static QImage of(const QImage& outline);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Takes the window's place and visibility; `remake` draws the outline
    // again (the window was shown or resized).
    void follow(bool remake);
    void compositingChanged();

    QPointer<QWidget> window_;
    QImage shadow_;
};

}  // namespace kalvero
