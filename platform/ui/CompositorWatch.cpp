/*
 * Follows, on X11, whether a compositing manager owns its selection. of() makes the watch a child
 * of the application; the constructor subscribes through X11::start(), reads the present owner and
 * installs the event filter. From then on a matching XFixes notification goes through
 * nativeEventFilter(), waits for the event loop, and reaches setCompositing(), which stores the
 * state and calls the observers. Without an X connection the state keeps its initial true and no
 * observer is called.
 */
#include "platform/ui/CompositorWatch.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QtGui/qguiapplication_platform.h>
#include <QByteArray>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/ui/QtChild.h"

namespace kalvero::platform {
namespace {

constexpr char kWatchName[] = "kalvero-compositor-watch";

// The screen the program's windows are on: the one the display name gives,
// as the X connection took it.
int defaultScreen() {
    int screen = 0;
    int display = 0;
    char* host = nullptr;
    // A return of 0 means the display name could not be parsed; screen 0 is then assumed. `host`
    // is allocated by xcb and freed here.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    return screen;
}

xcb_screen_t* screenAt(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == number) {
            return it.data;
        }
    }
    return nullptr;
}

// The 0 (only_if_exists) makes the server create a missing atom, so the selection can be watched
// before any manager has started. Waits for the server's reply.
xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A failed request counts as no owner.
bool hasOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply != nullptr && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

}  // namespace

// The X connection's part: the manager's selection and a window of ours
// that XFixes reports the selection's changes to.
struct CompositorWatch::X11 {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t selection = XCB_ATOM_NONE;
    xcb_window_t window = XCB_NONE;
    uint8_t notifyEvent = 0;

    // Watches the selection; false when the server lacks what it takes.
    bool start() {
        xcb_screen_t* screen = screenAt(connection, defaultScreen());
        selection = internAtom(connection, "_NET_WM_CM_S" + std::to_string(defaultScreen()));
        const xcb_query_extension_reply_t* xfixes =
            xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (screen == nullptr || selection == XCB_ATOM_NONE || xfixes == nullptr ||
            xfixes->present == 0) {
            return false;
        }
        // XFixes wants the client to announce its version before other requests; the reply itself
        // is not needed, only freed.
        std::free(xcb_xfixes_query_version_reply(
            connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, 0),
            nullptr));
        // The server assigns extension event codes at run time, so the code is computed from its
        // base.
        notifyEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        window = xcb_generate_id(connection);
        // Never mapped: the window only gives the notifications an address.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // The last two masks report an owner that goes away without handing the selection over,
        // such as a manager that crashes.
        xcb_xfixes_select_selection_input(
            connection, window, selection,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
        return true;
    }

    ~X11() {
        // Still XCB_NONE when start() gave up early. The connection is Qt's and stays open.
        if (window != XCB_NONE) {
            xcb_destroy_window(connection, window);
            xcb_flush(connection);
        }
    }
};

CompositorWatch& CompositorWatch::of(QGuiApplication& application) {
    // The class has no Q_OBJECT, so its type alone would match any QObject child; the name set in
    // the constructor singles out the watch.
    if (auto* watch =
            application.findChild<CompositorWatch*>(kWatchName, Qt::FindDirectChildrenOnly)) {
        return *watch;
    }
    return *makeChild<CompositorWatch>(&application);
}

CompositorWatch::CompositorWatch(QGuiApplication* application) : QObject(application) {
    setObjectName(kWatchName);
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    x11_ = std::make_unique<X11>();
    x11_->connection = x11->connection();
    if (!x11_->start()) {
        // No way to follow it: a manager seen now is taken to stay.
        compositing_ = hasOwner(x11_->connection, x11_->selection);
        x11_.reset();
        return;
    }
    // Read after subscribing: a change in between still arrives as an event, while the reverse
    // order could miss it.
    compositing_ = hasOwner(x11_->connection, x11_->selection);
    application->installNativeEventFilter(this);
}

CompositorWatch::~CompositorWatch() = default;

void CompositorWatch::observe(QObject& owner, std::function<void()> changed) {
    observers_.emplace_back(&owner, std::move(changed));
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!x11_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is masked off: with a notifyEvent of 87,
    // both 87 and 215 match.
    if ((event->response_type & ~0x80) != x11_->notifyEvent) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->window == x11_->window && notify->selection == x11_->selection) {
        const bool owned = notify->owner != XCB_NONE;
        // Windows change outside the dispatch of the server's event.
        QTimer::singleShot(0, this, [this, owned] { setCompositing(owned); });
    }
    // Qt reads the same notifications for its own purposes.
    return false;
}

void CompositorWatch::setCompositing(bool compositing) {
    // One manager replacing another changes the owner but not the state, so observers are not
    // called.
    if (compositing == compositing_) {
        return;
    }
    compositing_ = compositing;
    std::erase_if(observers_, [](const auto& observer) { return observer.first.isNull(); });
    // A copy, because a callback may call observe() and reallocate the vector; the owner is tested
    // again below since an earlier callback may have deleted it.
    const auto observers = observers_;
    for (const auto& [owner, changed] : observers) {
        if (owner) {
            changed();
        }
    }
}

}  // namespace kalvero::platform
