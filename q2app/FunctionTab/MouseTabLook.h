#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/ui/QtChild.h"

class QLabel;
class QEvent;
class QObject;
class QPushButton;
class QSlider;
class QWidget;

namespace kalvero {
class ZTMenuView;
class onMenuViewDelegate;
}  // namespace kalvero

namespace kalvero::q2 {

// The controls of the mouse tabs as they look on the tab's picture: white and
// grey texts, buttons that show a picture and a title, the sliders, and the
// captions placed under a button of the mouse definition.
class MouseTabLook {
  public:
    MouseTabLook() = delete;

    static constexpr QRgb kWhite = 0xFFFFFFFF;
    static constexpr QRgb kGrey = 0xFF808080;

    template <typename Control>
    static Control* child(QWidget* parent, const QRect& frame) {
        Control* control = platform::makeChild<Control>(parent);
        control->setGeometry(frame);
        return control;
    }
    // The text of `key` in the program's language; the key itself when missing.
    static QString localized(const std::string& key);
    static QLabel* label(QWidget* parent, const QRect& frame);
    // A flat button that shows a picture before its title.
    static QPushButton* imageButton(QWidget* parent, const QRect& frame);
    static QPushButton* stepButton(QWidget* parent, const QRect& frame, const QString& title);
    static QSlider* slider(QWidget* parent, const QRect& frame, int maximum);

    static void setTextColour(QWidget* control, QRgb colour);
    // The themed picture `name` of the resources, none when it is missing.
    static void setPicture(QPushButton* button, const char* name);
    // A switch's look: the on picture and a white title, or the off picture
    // and a grey one; the title 16 points in Japanese, else 11. Redrawn only
    // when the look changes.
    static void setStateImage(QPushButton* button, bool on, const QString& label,
                              const char* onPicture, const char* offPicture);
    static void prepareMenuButton(ZTMenuView* menu, onMenuViewDelegate* delegate);
    // Puts `caption` just below a definition button's margin (measured from
    // the top of the tab's picture), `gap` points below it.
    static void placeBelowMargin(QWidget* caption, const platform::Rect& margin, int gap = 2);
    // What a mouse event on a slider that `filter` watches means to a tab: a
    // left or right button pressed (Down) or released (Up). A release is
    // handed to the slider first, so that its value is the final one; the
    // filter then must not pass the event on again.
    enum class SliderButton { None, Down, Up };
    static SliderButton sliderButtonEvent(QSlider* slider, QEvent* event, QObject* filter);
    // Makes `timer` run `job` every `seconds` (scaled time) once started.
    static void repeating(QTimer& timer, double seconds, std::function<void()> job);
    // Makes `timer` a single-shot job of `seconds` (scaled time) running `job`.
    static void singleShot(QTimer& timer, double seconds, std::function<void()> job);
};

}  // namespace kalvero::q2
