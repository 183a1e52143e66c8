// A program for the minimise test: a frameless window, as the programs' main
// windows are, with one button that minimises it as their minimise buttons
// do, on the X server DISPLAY names. Each click is said on its output
// ("clicked 1"); after the first the program is busy, as a program that has
// work to finish, until a line comes on its input, so that what the window
// manager does meanwhile reaches it only afterwards.
#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/ui/Minimise.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(400, 300);
    QPushButton button(QStringLiteral("Minimise"), &window);
    button.setGeometry(20, 20, 120, 40);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        kalvero::platform::Minimise::toTaskBar(window);
        std::printf("clicked %d\n", ++clicks);
        std::fflush(stdout);
        if (clicks == 1) {
            std::string line;
            std::getline(std::cin, line);
        }
    });
    window.show();
    return QApplication::exec();
}
