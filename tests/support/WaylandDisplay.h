#pragma once

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/OutsideProgram.h"
#include "support/ProgramLaunch.h"
#include "support/SwayIpc.h"

namespace kalvero::test {

// A private Wayland compositor (sway, headless) for the programs a process
// test starts with Qt's Wayland plugin, as on a Wayland desktop: one output
// of kScreen, every window floating as on a stacking desktop, no borders.
// A program cannot place its windows there; the compositor does, and says
// where in its tree (its IPC, as `swaymsg -t get_tree`). The test clicks,
// drags and types where the windows are drawn: a pointer of its own through
// the wlroots virtual-pointer protocol (kalvero-test-pointer), keys through
// wtype, pictures of the screen through grim.
//
// sway refuses to run as root: there (as in CI) it runs as the unprivileged
// user nobody (setpriv), in a folder of its own that also holds its runtime
// folder; the programs reach its socket by an absolute WAYLAND_DISPLAY.
class WaylandDisplay {
  public:
    static constexpr QSize kScreen{1600, 1000};

    // A window the compositor shows: its id in the tree and its frame on
    // the screen.
    struct Window {
        qint64 id = 0;
        QRect frame;
        explicit operator bool() const { return id != 0; }
    };

    WaylandDisplay() {
        EXPECT_TRUE(folder_.isValid());
        const QString run = folder_.filePath("run");
        QDir().mkpath(run);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeConfig();
        ipcPath_ = run + "/ipc.sock";
        if (::geteuid() == 0) {
            // The folder itself stays root's; nobody may enter it, and owns
            // what sway reads and writes.
            QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ExeOther);
            for (const QString& path : {run, folder_.filePath("config")}) {
                EXPECT_EQ(::chown(path.toLocal8Bit().constData(), kNobody, kNobody), 0);
            }
        }
        start();
    }
    ~WaylandDisplay() {
        if (pointer_) {
            pointer_->closeWriteChannel();
            pointer_->waitForFinished(30000);
        }
        keyboard_.terminate();
        keyboard_.waitForFinished(30000);
        ipc_.reset();
        server_.terminate();
        server_.waitForFinished(30000);
    }
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    // The compositor's socket, by its absolute path.
    QString socket() const { return socket_; }

    // A program started with this environment is a client of this compositor.
    void addTo(QProcessEnvironment& environment) const {
        environment.insert("WAYLAND_DISPLAY", socket_);
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.remove("DISPLAY");
    }

    // The tree as the compositor has it now; null when it does not answer.
    QJsonObject tree() const { return ask(SwayIpc::GetTree).object(); }

    // The windows of the process that the compositor shows, oldest first.
    std::vector<Window> windowsOf(qint64 pid) const {
        std::vector<Window> windows;
        collect(tree(), pid, windows);
        std::sort(windows.begin(), windows.end(),
                  [](const Window& a, const Window& b) { return a.id < b.id; });
        return windows;
    }

    // Waits until the process shows `count` windows; the newest, or none.
    Window waitForWindows(qint64 pid, std::size_t count) const {
        std::vector<Window> windows;
        waitForReal([&] {
            windows = windowsOf(pid);
            return windows.size() >= count;
        });
        return windows.size() >= count ? windows.back() : Window{};
    }

    // Where the compositor has the window now; empty when it shows none.
    QRect frameOf(const Window& window) const {
        std::vector<Window> windows;
        collect(tree(), -1, windows);
        for (const Window& shown : windows) {
            if (shown.id == window.id) {
                return shown.frame;
            }
        }
        return {};
    }

    // A window the process shows now that is not among `known`, or none.
    Window newWindowOf(qint64 pid, const std::vector<Window>& known) const {
        Window found;
        for (const Window& window : windowsOf(pid)) {
            if (std::none_of(known.begin(), known.end(),
                             [&](const Window& k) { return k.id == window.id; })) {
                found = window;
            }
        }
        return found;
    }

    // Runs a sway command ("[con_id=4] move position 10 20"); whether it
    // was carried out.
    bool command(const QString& text) const {
        const QJsonArray results = ask(SwayIpc::RunCommand, text.toUtf8()).array();
        return !results.isEmpty() && results.first().toObject().value("success").toBool();
    }

    // The pointer to `at` on the screen, pressed and released there.
    void moveTo(QPoint at) const { moveThrough({at}); }
    // The pointer through each point in turn, as a quick hand moves it: the
    // compositor handles the motions together, before anything a program
    // asks in return.
    void moveThrough(const std::vector<QPoint>& points) const {
        QString line = "move";
        for (const QPoint at : points) {
            line += QString(" %1 %2").arg(at.x()).arg(at.y());
        }
        point(line);
    }
    void press() const { point("press"); }
    void release() const { point("release"); }

    // A click of the left button at `at` of the window.
    void click(const Window& window, QPoint at) const {
        moveTo(frameOf(window).topLeft() + at);
        press();
        release();
    }

    // Two quick clicks at `at` of the window, a double click.
    void doubleClick(const Window& window, QPoint at) const {
        moveTo(frameOf(window).topLeft() + at);
        point("double");
    }

    // Whether the compositor shows the window in full screen.
    bool fullScreen(const Window& window) const {
        return findNode(tree(), window.id).value("fullscreen_mode").toInt() != 0;
    }

    // Clicks `at` in `window` until `done` holds; whether it came. A window
    // just mapped on a loaded machine may not take the first click yet.
    bool clickUntil(const Window& window, QPoint at, const std::function<bool()>& done) const {
        for (int attempt = 0; attempt < 4; ++attempt) {
            click(window, at);
            if (waitForReal(done, 30)) {
                return true;
            }
        }
        return false;
    }

    // Clicks `at` in `window` until the process shows a window not among
    // `known`; it, or none.
    Window clickUntilNewWindow(qint64 pid, const Window& window, QPoint at,
                               const std::vector<Window>& known) const {
        Window opened;
        clickUntil(window, at, [&] {
            opened = newWindowOf(pid, known);
            return static_cast<bool>(opened);
        });
        return opened;
    }

    // A drag of the left button from `from` of the window by `by`, as a
    // user makes it. The program hands a drag to the compositor, which then
    // moves or resizes the window after the pointer: once the press has come
    // and the pointer has moved by `step` with a quick hand (none where the
    // press alone does it, as at an edge), the pointer waits there until
    // `handedOver` holds,
    // so that the compositor takes the drag over from that point, and goes
    // on to the end in one motion; it is released there once `arrived`
    // holds. Whether both came.
    bool drag(const Window& window, QPoint from, QPoint step, QPoint by,
              const std::function<bool()>& handedOver, const std::function<bool()>& arrived) const {
        const QPoint start = frameOf(window).topLeft() + from;
        moveTo(start);
        press();
        if (!step.isNull()) {
            // In two motions the program gets both of before the compositor
            // hears what it asks for the first.
            moveThrough({start + step / 2, start + step});
        }
        const bool taken = waitForReal(handedOver, 30);
        // One motion: a resize through a size on the way would race the
        // program, whose drawing of that size, come after the compositor's
        // next, makes the compositor take that size back.
        moveTo(start + by);
        const bool came = taken && waitForReal(arrived, 30);
        release();
        return came;
    }

    // Presses and releases each key in turn (XKB key names: "Escape"), in
    // the window that has the keyboard.
    void keys(const QStringList& names) const {
        QStringList arguments;
        for (const QString& name : names) {
            arguments << "-k" << name;
        }
        runClient("wtype", arguments);
    }

    // The whole screen as the compositor shows it; null when it could not
    // be read.
    QImage picture() const {
        return QImage::fromData(runClient("grim", {"-t", "png", "-"}), "PNG");
    }

    // The screen once it has settled: two pictures in a row alike.
    QImage settledPicture() const {
        QImage last = picture();
        waitForReal([&] {
            QImage next = picture();
            const bool alike = next == last;
            last = std::move(next);
            return alike;
        });
        return last;
    }

    // Where `after` differs from `before` (pictures of the screen) over the
    // largest connected area, as a new window or pop-up shows: the bounding
    // box of the differing pixels in the largest group of touching 8 × 8
    // cells that hold some; empty when none differs. Smaller changes apart
    // from it (a button under the pointer, a title that dims) are left out.
    static QRect largestChange(const QImage& before, const QImage& after) {
        if (before.size() != after.size()) {
            return {};
        }
        const QImage a = before.convertToFormat(QImage::Format_RGB32);
        const QImage b = after.convertToFormat(QImage::Format_RGB32);
        const int columns = (a.width() + kCell - 1) / kCell;
        const int rows = (a.height() + kCell - 1) / kCell;
        std::vector<QRect> cells(static_cast<std::size_t>(columns * rows));
        for (int y = 0; y < a.height(); ++y) {
            const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                if (left[x] != right[x]) {
                    cells[static_cast<std::size_t>(y / kCell * columns + x / kCell)] |=
                        QRect(x, y, 1, 1);
                }
            }
        }
        QRect largest;
        std::size_t largestCount = 0;
        std::vector<bool> seen(cells.size(), false);
        for (std::size_t first = 0; first < cells.size(); ++first) {
            if (seen[first] || cells[first].isEmpty()) {
                continue;
            }
            // The group of touching cells from this one, breadth first.
            QRect box;
            std::vector<std::size_t> queue{first};
            seen[first] = true;
            for (std::size_t next = 0; next < queue.size(); ++next) {
                const auto cell = static_cast<int>(queue[next]);
                box |= cells[queue[next]];
                const int column = cell % columns;
                const int row = cell / columns;
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const int c = column + step.x();
                    const int r = row + step.y();
                    const auto near = static_cast<std::size_t>(r * columns + c);
                    if (c >= 0 && c < columns && r >= 0 && r < rows && !seen[near] &&
                        !cells[near].isEmpty()) {
                        seen[near] = true;
                        queue.push_back(near);
                    }
                }
            }
            if (queue.size() > largestCount) {
                largestCount = queue.size();
                largest = box;
            }
        }
        return largest;
    }

    // Keeps the screen, once settled, as `name`.png in the folder
    // KALVERO_UI_SNAPSHOTS names, when it names one.
    void keepPicture(const std::string& name) const {
        const std::string folder = env("KALVERO_UI_SNAPSHOTS");
        if (!folder.empty()) {
            QDir().mkpath(QString::fromStdString(folder));
            settledPicture().save(QString::fromStdString(folder + "/" + name + ".png"));
        }
    }

  private:
    // The side of the cells largestChange() groups differences in.
    static constexpr int kCell = 8;
    // The unprivileged user's and group's ids (nobody, nogroup on Debian).
    static constexpr uid_t kNobody = 65534;

    void writeConfig() const {
        QFile config(folder_.filePath("config"));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QString("output HEADLESS-1 mode %1x%2 position 0 0\n"
                             "xwayland disable\n"
                             "default_border none\n"
                             "default_floating_border none\n"
                             "focus_follows_mouse no\n"
                             "for_window [app_id=\".*\"] floating enable\n")
                         .arg(kScreen.width())
                         .arg(kScreen.height())
                         .toUtf8());
    }

    // Starts sway and waits until it serves its output and its socket.
    void start() {
        const QString run = folder_.filePath("run");
        QProcessEnvironment environment;
        environment.insert("PATH", QProcessEnvironment::systemEnvironment().value("PATH"));
        environment.insert("HOME", folder_.path());
        environment.insert("XDG_RUNTIME_DIR", run);
        environment.insert("SWAYSOCK", ipcPath_);
        environment.insert("WLR_BACKENDS", "headless");
        environment.insert("WLR_HEADLESS_OUTPUTS", "1");
        environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        environment.insert("WLR_RENDERER", "pixman");
        server_.setProcessEnvironment(environment);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // It ends with the test, also when the test is killed (a time-out).
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        const QStringList sway{"sway", "--config", folder_.filePath("config")};
        const bool started =
            ::geteuid() == 0
                ? startOutside(server_, "setpriv",
                               QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                           "--pdeathsig", "TERM"} +
                                   sway)
                : startOutside(server_, sway.first(), sway.mid(1));
        if (!started) {
            return;
        }
        const bool serves = waitForReal([&] {
            if (server_.state() != QProcess::Running) {
                return true;
            }
            if (!ipc_ || !ipc_->connected()) {
                ipc_ = std::make_unique<SwayIpc>(ipcPath_.toStdString());
            }
            const QStringList sockets = QDir(run).entryList({"wayland-*"}, QDir::System);
            for (const QString& name : sockets) {
                if (!name.endsWith(".lock")) {
                    socket_ = run + "/" + name;
                }
            }
            return !socket_.isEmpty() && !ask(SwayIpc::GetOutputs).array().isEmpty();
        });
        EXPECT_TRUE(serves && server_.state() == QProcess::Running)
            << "sway did not start: " << server_.readAll().toStdString();
        holdAKeyboard();
        // The pointer too is in the seat before the programs start: one that
        // came later would lose its first events to each program.
        startPointer();
    }

    // Headless sway has no keyboard of its own, and each wtype brings one
    // for its keys only: the programs would see the seat's keyboard come
    // and go, and a key pressed before a program has taken the new keyboard
    // up is lost to it. A wtype that only waits keeps one in the seat from
    // before the programs start; the keys come through the others.
    void holdAKeyboard() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WAYLAND_DISPLAY", socket_);
        keyboard_.setProcessEnvironment(environment);
        keyboard_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        if (!startOutside(keyboard_, "wtype", {"-s", "3600000"})) {
            return;
        }
        EXPECT_TRUE(waitForReal([&] {
            const QJsonArray inputs = ask(SwayIpc::GetInputs).array();
            return std::any_of(inputs.begin(), inputs.end(), [](const QJsonValue& input) {
                return input.toObject().value("type").toString() == "keyboard";
            });
        })) << "the seat has no keyboard";
    }

    QJsonDocument ask(SwayIpc::Type type, const QByteArray& payload = {}) const {
        if (!ipc_ || !ipc_->connected()) {
            ipc_ = std::make_unique<SwayIpc>(ipcPath_.toStdString());
        }
        return ipc_->ask(type, payload);
    }

    static QJsonObject findNode(const QJsonObject& node, qint64 id) {
        if (node.value("id").toInteger() == id) {
            return node;
        }
        for (const char* children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue& child : node.value(children).toArray()) {
                QJsonObject found = findNode(child.toObject(), id);
                if (!found.isEmpty()) {
                    return found;
                }
            }
        }
        return {};
    }

    static void collect(const QJsonObject& node, qint64 pid, std::vector<Window>& windows) {
        if (node.contains("pid") && (pid < 0 || node.value("pid").toInteger() == pid) &&
            node.value("visible").toBool()) {
            const QJsonObject rect = node.value("rect").toObject();
            windows.push_back(Window{node.value("id").toInteger(),
                                     QRect(rect.value("x").toInt(), rect.value("y").toInt(),
                                           rect.value("width").toInt(),
                                           rect.value("height").toInt())});
        }
        for (const char* children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue& child : node.value(children).toArray()) {
                collect(child.toObject(), pid, windows);
            }
        }
    }

    // One command to the pointer, carried out once the compositor answered
    // it; the pointer starts with the first.
    void point(const QString& line) const {
        if (!pointer_ || pointer_->state() != QProcess::Running) {
            ADD_FAILURE() << "the test pointer is not running"
                      << (pointer_ ? ": " + pointer_->readAll().toStdString() : std::string());
            return;
        }
        pointer_->write((line + "\n").toUtf8());
        EXPECT_EQ(pointerAnswer().toStdString(), "ok") << line.toStdString();
    }

    void startPointer() {
        pointer_ = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WAYLAND_DISPLAY", socket_);
        pointer_->setProcessEnvironment(environment);
        pointer_->start(QString::fromStdString(env("KALVERO_TEST_POINTER")),
                        {QString::number(kScreen.width()), QString::number(kScreen.height())});
        EXPECT_TRUE(pointer_->waitForStarted(30000))
            << "the test pointer (KALVERO_TEST_POINTER) did not start";
        EXPECT_EQ(pointerAnswer().toStdString(), "ready")
            << pointer_->readAllStandardError().toStdString();
    }

    // The pointer's next answer line, without its end.
    QByteArray pointerAnswer() const {
        waitForReal([&] {
            pointer_->waitForReadyRead(50);
            return pointer_->canReadLine() || pointer_->state() != QProcess::Running;
        });
        return pointer_->readLine().trimmed();
    }

    // What a client run on this compositor (grim, wtype) writes.
    QByteArray runClient(const QString& program, const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WAYLAND_DISPLAY", socket_);
        process.setProcessEnvironment(environment);
        if (!startOutside(process, program, arguments)) {
            return {};
        }
        process.waitForFinished(60000);
        return process.readAllStandardOutput();
    }

    QTemporaryDir folder_{QDir::tempPath() + "/kalvero-sway.XXXXXX"};
    QString ipcPath_;
    QString socket_;
    QProcess server_;
    QProcess keyboard_;
    mutable std::unique_ptr<SwayIpc> ipc_;
    mutable std::unique_ptr<QProcess> pointer_;
};

}  // namespace kalvero::test
