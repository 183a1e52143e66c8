#pragma once

#include <QByteArray>
#include <QFile>
#include <QPoint>
#include <QPointF>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <utility>

namespace kalvero::test {

// The requests a program sends its Wayland compositor and the events it
// gets from it, from the protocol log that its Wayland library writes with
// WAYLAND_DEBUG=client (one line a message: a request "-> xdg_toplevel@22.
// move(wl_seat@5, 1234)", an event "wl_pointer@3.motion(1234, 10.5, 20.5)"),
// read off the file its output and errors go to as they come. A test waits for a request the program
// sends the compositor (the interactive move or resize that a drag hands
// over), for the state the program has taken and drawn, or for the pointer
// where the program has it, before it goes on.
class ClientRequests {
  public:
    // `output`: the file that the program's output and errors go to, the
    // program started with kVariable set to kValue.
    explicit ClientRequests(QString output) : output_(std::move(output)) {}

    static constexpr const char* kVariable = "WAYLAND_DEBUG";
    static constexpr const char* kValue = "client";

    // Whether the program has sent `request` of `interface` ("xdg_toplevel",
    // "move") since the last forget().
    bool sent(const QString& interface, const QString& request) {
        return count(interface, request) > 0;
    }

    // How often it has sent it since.
    int count(const QString& interface, const QString& request) {
        read();
        int found = 0;
        for (auto match = line(interface, request).globalMatch(text_); match.hasNext();
             match.next()) {
            ++found;
        }
        return found;
    }

    // The size of the last configuration the compositor sent the program's
    // window, once the program has acknowledged it (or a later one) and
    // drawn after that: the compositor shows the window in that state from
    // then on. Empty while the program has not, or no configuration came
    // since the last forget().
    QSize drawnSize() {
        read();
        QRegularExpressionMatch configure;
        for (auto match = kConfigure.globalMatch(text_); match.hasNext();) {
            configure = match.next();
        }
        if (!configure.hasMatch()) {
            return {};
        }
        const QRegularExpressionMatch serial = kSerial.match(text_, configure.capturedEnd());
        if (!serial.hasMatch()) {
            return {};
        }
        for (auto ack = kAck.globalMatch(text_, serial.capturedEnd()); ack.hasNext();) {
            const QRegularExpressionMatch acked = ack.next();
            if (acked.captured(1).toUInt() >= serial.captured(1).toUInt() &&
                line("wl_surface", "commit").match(text_, acked.capturedEnd()).hasMatch()) {
                return {configure.captured(1).toInt(), configure.captured(2).toInt()};
            }
        }
        return {};
    }

    // Whether the program has the pointer at `at` of a window now: the last
    // the compositor told it of the pointer since the last forget() was its
    // entry or a motion there (the test's pointer stands at a pixel's
    // middle), not its leaving.
    bool pointerAt(QPoint at) {
        const QRegularExpressionMatch last = lastPointerEvent();
        const QPointF middle = QPointF(at) + QPointF(0.5, 0.5);
        return last.hasMatch() && last.captured(1) != "leave" &&
               qFuzzyCompare(last.captured(2).toDouble(), middle.x()) &&
               qFuzzyCompare(last.captured(3).toDouble(), middle.y());
    }

    // Whether the program has lost the pointer: the last the compositor
    // told it of the pointer since the last forget() was its leaving, as
    // when the compositor takes the pointer for an interactive move.
    bool pointerLeft() {
        const QRegularExpressionMatch last = lastPointerEvent();
        return last.hasMatch() && last.captured(1) == "leave";
    }

    // Forgets what was sent so far.
    void forget() {
        read();
        text_.clear();
    }

  private:
    static QRegularExpression line(const QString& interface, const QString& request) {
        return QRegularExpression("-> " + QRegularExpression::escape(interface) + "@\\d+\\." +
                                  QRegularExpression::escape(request) + "\\(");
    }

    // Events: the compositor's configuration of a top-level (its size,
    // then its states), the serial that ends it, the pointer's entry, motion
    // (its place in the window) and leaving; and the request that
    // acknowledges a configuration.
    inline static const QRegularExpression kConfigure{
        "\\] xdg_toplevel@\\d+\\.configure\\((-?\\d+), (-?\\d+),"};
    inline static const QRegularExpression kSerial{"\\] xdg_surface@\\d+\\.configure\\((\\d+)\\)"};
    inline static const QRegularExpression kAck{"-> xdg_surface@\\d+\\.ack_configure\\((\\d+)\\)"};
    inline static const QRegularExpression kPointer{
        "\\] wl_pointer@\\d+\\.(enter|motion|leave)\\((?:\\d+, )(?:wl_surface@\\d+, )?"
        "(?:([-\\d.]+), ([-\\d.]+))?"};

    QRegularExpressionMatch lastPointerEvent() {
        read();
        QRegularExpressionMatch last;
        for (auto match = kPointer.globalMatch(text_); match.hasNext();) {
            last = match.next();
        }
        return last;
    }

    // What the program has written by now, its whole lines: a line it is
    // still writing is read once it is whole.
    void read() {
        QFile file(output_);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(readUpTo_)) {
            return;
        }
        const QByteArray written = file.readAll();
        const qsizetype whole = written.lastIndexOf('\n') + 1;
        readUpTo_ += whole;
        text_ += QString::fromLocal8Bit(written.left(whole));
    }

    const QString output_;
    qint64 readUpTo_ = 0;
    QString text_;
};

}  // namespace kalvero::test
