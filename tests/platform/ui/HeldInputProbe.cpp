// A program for the held-input test: it shows one button on the X server
// DISPLAY names and says on its output what happens to it. Told "wait" on
// its input, it waits as a device command does (platform::pump, which leaves
// user input for later) until its window's title changes, says "waited" and
// goes back to its loop; a click on the button says "clicked" and ends it.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPushButton>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/core/Pump.h"

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Sees the title change that ends the wait: the test makes it after its
// click, so the click's events have reached the program by then.
class TitleWatch : public QAbstractNativeEventFilter {
  public:
    bool changed = false;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t") {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY &&
                static_cast<const xcb_property_notify_event_t*>(message)->atom ==
                    XCB_ATOM_WM_NAME) {
                changed = true;
            }
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TitleWatch titles;
    app.installNativeEventFilter(&titles);
    QPushButton button(QStringLiteral("Probe"));
    button.resize(200, 100);
    QObject::connect(&button, &QPushButton::clicked, [] {
        say("clicked");
        QCoreApplication::quit();
    });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            return;
        }
        if (line == "wait") {
            titles.changed = false;
            say("waiting");
            while (!titles.changed) {
                kalvero::platform::pump(1.0);
            }
            say("waited");
        }
    });
    button.show();
    return app.exec();
}
