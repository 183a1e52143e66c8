#include "q2app/FunctionTab/MouseTabLook.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <chrono>

#include "CommonSource/Controls/ZTMenuView.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/onMainMenuViewDelegate.h"
#include "platform/core/Clock.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Localizer.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {

constexpr const char* kImageButtonSheet =
    "QPushButton { border: none; background: transparent; text-align: left; padding: 0; }";
// The name of the picture a button shows, so that showing it again costs nothing.
constexpr const char* kPictureProperty = "kalveroPicture";

void setSheet(QWidget* control, const QString& sheet) {
    // Setting a sheet restyles the control, even when it is the same sheet.
    if (control->styleSheet() != sheet) {
        control->setStyleSheet(sheet);
    }
}

}  // namespace

QString MouseTabLook::localized(const std::string& key) {
    const char* language = AppParam::appLanguage == AppLanguage::Japanese ? "ja" : "en";
    return platform::Localizer::shared().text(language, key);
}

QLabel* MouseTabLook::label(QWidget* parent, const QRect& frame) {
    QLabel* text = child<QLabel>(parent, frame);
    setTextColour(text, kWhite);
    return text;
}

QPushButton* MouseTabLook::imageButton(QWidget* parent, const QRect& frame) {
    QPushButton* button = child<QPushButton>(parent, frame);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(frame.height() - 4, frame.height() - 4));
    button->setStyleSheet(QLatin1String(kImageButtonSheet));
    return button;
}

QPushButton* MouseTabLook::stepButton(QWidget* parent, const QRect& frame, const QString& title) {
    QPushButton* button = child<QPushButton>(parent, frame);
    button->setText(title);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: rgb(60, 60, 60); border: none; }"
        "QPushButton:disabled { color: rgb(110, 110, 110); background: rgb(40, 40, 40); }"));
    return button;
}

QSlider* MouseTabLook::slider(QWidget* parent, const QRect& frame, int maximum) {
    QSlider* control = child<ZTSlider>(parent, frame);
    control->setOrientation(Qt::Horizontal);
    control->setRange(0, maximum);
    control->setTracking(true);
    return control;
}

void MouseTabLook::setTextColour(QWidget* control, QRgb colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(colour));
    control->setPalette(palette);
}

void MouseTabLook::setPicture(QPushButton* button, const char* name) {
    const QString shown = QString::fromLatin1(name);
    if (button->property(kPictureProperty).toString() == shown) {
        return;
    }
    button->setProperty(kPictureProperty, shown);
    // The window has one dark look, so its pictures are the dark ones whatever
    // the desktop's appearance.
    const auto picture = platform::ImageLibrary::themed(name, true);
    QIcon icon;
    if (picture) {
        // A disabled switch (the current stage's) still shows its own picture.
        const QPixmap pixmap = QPixmap::fromImage(*picture);
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(pixmap, QIcon::Disabled);
    }
    button->setIcon(icon);
}

void MouseTabLook::setStateImage(QPushButton* button, bool on, const QString& label,
                                 const char* onPicture, const char* offPicture) {
    const bool japanese = AppParam::appLanguage == AppLanguage::Japanese;
    QFont font = button->font();
    font.setPixelSize(japanese ? 16 : 11);
    button->setFont(font);
    setPicture(button, on ? onPicture : offPicture);
    button->setText(label);
    // The button's own sheet with the title colour of the state: set, never added to.
    setSheet(button, QLatin1String(kImageButtonSheet) +
                         (on ? QLatin1String("QPushButton { color: white; }")
                             : QLatin1String("QPushButton { color: rgb(128, 128, 128); }")));
}

void MouseTabLook::prepareMenuButton(ZTMenuView* menu, onMenuViewDelegate* delegate) {
    if (const auto icon = platform::ImageLibrary::themed("TriangleDown.png", true)) {
        menu->setTriangleIcon(*icon);
    }
    menu->delegate = delegate;
    menu->update();
}

void MouseTabLook::placeBelowMargin(QWidget* caption, const platform::Rect& margin, int gap) {
    // The margins are measured from the top of the picture the tab's view
    // shows from its own top, so the view's top-down coordinates take them
    // as they are: the caption's top edge `gap` points below the margin.
    caption->move(static_cast<int>(margin.origin.x),
                  static_cast<int>(margin.origin.y + margin.size.height) + gap);
}

MouseTabLook::SliderButton MouseTabLook::sliderButtonEvent(QSlider* slider, QEvent* event,
                                                           QObject* filter) {
    const auto* mouseEvent = dynamic_cast<QMouseEvent*>(event);
    if (!slider->isEnabled() || !mouseEvent ||
        (mouseEvent->button() != Qt::LeftButton && mouseEvent->button() != Qt::RightButton)) {
        return SliderButton::None;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        return SliderButton::Down;
    }
    if (event->type() != QEvent::MouseButtonRelease) {
        return SliderButton::None;
    }
    slider->removeEventFilter(filter);
    QCoreApplication::sendEvent(slider, event);
    slider->installEventFilter(filter);
    return SliderButton::Up;
}

void MouseTabLook::repeating(QTimer& timer, double seconds, std::function<void()> job) {
    timer.setInterval(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::toReal(seconds))
            .count()));
    QObject::connect(&timer, &QTimer::timeout, std::move(job));
}

void MouseTabLook::singleShot(QTimer& timer, double seconds, std::function<void()> job) {
    repeating(timer, seconds, std::move(job));
    timer.setSingleShot(true);
}

}  // namespace kalvero::q2
