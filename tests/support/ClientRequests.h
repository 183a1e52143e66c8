#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace kalvero::test {

// The requests a program sends its Wayland compositor, from the protocol
// log that its Wayland library writes with WAYLAND_DEBUG=client (one line a
// request, "-> xdg_toplevel@22.move(wl_seat@5, 1234)"), read off its output
// as it comes. A test waits for a request the program sends the compositor
// (the interactive move or resize that a drag hands over) before it goes on.
class ClientRequests {
  public:
    // The program's output and errors as one stream, started with
    // `environment()`'s variable.
    explicit ClientRequests(QProcess& program) : program_(program) {}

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

    // Whether it has sent `request` of `interface` since, and after the
    // last of those `then` of `thenInterface` ("xdg_surface"
    // "ack_configure", then "wl_surface" "commit": a new state taken and
    // drawn).
    bool sentThen(const QString& interface, const QString& request, const QString& thenInterface,
                  const QString& then) {
        read();
        qsizetype end = -1;
        for (auto match = line(interface, request).globalMatch(text_); match.hasNext();) {
            end = match.next().capturedEnd();
        }
        return end >= 0 && line(thenInterface, then).match(text_, end).hasMatch();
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

    // What the program has written by now, also what its pipe holds yet.
    void read() {
        while (program_.waitForReadyRead(0)) {
        }
        text_ += QString::fromLocal8Bit(program_.readAll());
    }

    QProcess& program_;
    QString text_;
};

}  // namespace kalvero::test
