/*
 * Polls a file for commands on a timer, acts each one out on the program's own widgets and appends
 * the outcome to a second file. One command is in hand at a time: poll() keeps it in pending_
 * until run() returns true, so a click whose label is not shown yet is tried again on the next
 * tick, and later commands wait behind it.
 */
#include "InputScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// The shown label whose text contains `text`, or none.
QLabel* labelShowing(const QString& text) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // A top-level widget has no QWindow until its native window is created, and the click is
        // sent to a QWindow.
        if (!top->isVisible() || top->windowHandle() == nullptr) {
            continue;
        }
        for (QLabel* label : top->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(text)) {
                return label;
            }
        }
    }
    return nullptr;
}

}  // namespace

InputScript::InputScript(const QString& folder) : folder_(folder) {
    QFile owner(QDir(folder).filePath("owner"));
    // NewOnly makes the open fail when the file exists, so testing and claiming the folder are one
    // step. A program that loses starts no timer and stays idle.
    if (!owner.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return;
    }
    owner.write(QCoreApplication::applicationFilePath().toUtf8());
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(50);
}

void InputScript::poll() {
    if (!pending_.isEmpty()) {
        if (run(pending_)) {
            pending_.clear();
        }
        return;
    }
    QFile commands(QDir(folder_).filePath("commands"));
    if (!commands.open(QIODevice::ReadOnly) || !commands.seek(readUpTo_)) {
        return;
    }
    const QByteArray line = commands.readLine();
    // A line without its newline may still be in the writing. readUpTo_ stays put, so the next
    // tick reads the line again from its start.
    if (!line.endsWith('\n')) {
        return;
    }
    // Counts raw bytes, newline included, as seek() does: "click Q3S keyboard\n" moves it on by
    // 19. A blank line is passed over, since it leaves pending_ empty.
    readUpTo_ += line.size();
    pending_ = QString::fromUtf8(line).trimmed();
}

bool InputScript::run(const QString& command) {
    if (command == "labels") {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QLabel* label : top->findChildren<QLabel*>()) {
                if (label->isVisible() && !label->text().isEmpty()) {
                    reply("label " + label->text());
                }
            }
        }
        reply("done labels");
        return true;
    }
    if (command.startsWith("click ")) {
        const QString text = command.mid(6);
        QLabel* label = labelShowing(text);
        if (label == nullptr) {
            return false;
        }
        QWidget* window = label->window();
        const QPoint at = label->mapTo(window, label->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        reply("done " + command);
        return true;
    }
    // Returning true drops the unknown command; false would retry it on every tick and block those
    // after it.
    reply("unknown " + command);
    return true;
}

void InputScript::reply(const QString& line) const {
    QFile replies(QDir(folder_).filePath("replies"));
    if (replies.open(QIODevice::Append)) {
        replies.write((line + "\n").toUtf8());
    }
}
