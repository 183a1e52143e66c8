/*
 * Shows a window as an application-modal dialog and blocks in a nested event loop until it is
 * stopped or destroyed. Each Session lives in the stack frame of its run() call, and a shared list
 * of pointers lets the other methods reach it. Stopping only marks the session and asks its loop
 * to exit; the entry leaves the list when run() itself returns.
 */
#include "platform/ui/ModalSession.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/core/QuitSignals.h"

namespace kalvero::platform {
namespace {

struct Session {
    QPointer<QWidget> window;
    QEventLoop loop;
    int code = 0;
    bool stopped = false;
};

// Innermost session last. Sessions run on the main thread only.
std::vector<Session*>& sessions() {
    static std::vector<Session*> stack;
    return stack;
}

Session* find(const QWidget& window) {
    auto& stack = sessions();
    auto found = std::find_if(stack.rbegin(), stack.rend(),
                              [&](const Session* s) { return s->window == &window; });
    return found == stack.rend() ? nullptr : *found;
}

void end(Session& session, int code) {
    // The first stop wins; later codes are ignored.
    if (session.stopped) {
        return;
    }
    session.stopped = true;
    session.code = code;
    session.loop.exit(code);
}

}  // namespace

int ModalSession::run(QWidget& window) {
    // During quitting the window is not shown at all and the result is 0.
    if (QuitSignals::isQuitting()) {
        return 0;
    }
    Session session;
    session.window = &window;
    sessions().push_back(&session);
    const auto connection = QObject::connect(&window, &QObject::destroyed, &session.loop,
                                             [&session] { end(session, 0); });
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.raise();
    window.activateWindow();
    // The window may be stopped while it is being shown. An exit() made before exec() has no
    // effect on the loop, so entering it then would block.
    if (!session.stopped) {
        session.loop.exec();
    }
    // The lambda refers to the local session, so it must be gone before this frame ends, as the
    // window may live on.
    QObject::disconnect(connection);
    auto& stack = sessions();
    stack.erase(std::remove(stack.begin(), stack.end(), &session), stack.end());
    return session.code;
}

void ModalSession::stop(const QWidget& window, int code) {
    if (Session* session = find(window)) {
        end(*session, code);
    }
}

// With B opened over A, both are marked at once, but A's run() can return only after B's. Until
// then depth() may still be 2 while current() is already null.
void ModalSession::stopAll(int code) {
    for (Session* session : sessions()) {
        end(*session, code);
    }
}

bool ModalSession::isRunning(const QWidget& window) {
    const Session* session = find(window);
    return session != nullptr && !session->stopped;
}

QWidget* ModalSession::current() {
    auto& stack = sessions();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (!(*it)->stopped) {
            return (*it)->window.data();
        }
    }
    return nullptr;
}

int ModalSession::depth() {
    return static_cast<int>(sessions().size());
}

}  // namespace kalvero::platform
