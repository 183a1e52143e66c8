#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/ProgramDisplay.h"

namespace kalvero::test {

// The tests' one client of a ProgramDisplay's X server: it reads what the
// server has of a window (its frame, its shape, the states the window
// manager has it in, which window a press at a place reaches), the
// screen's pixels, and the window manager's own properties; it asks the
// window manager for states as a task bar does, and watches the requests
// the programs send it to move or resize their windows. A wait here
// sleeps until the server reports a change (a window configured, reshaped,
// a property written), then looks again; only what the server reports no
// event for (the pixels) is looked at every 50 ms.
// Windows are named as ProgramDisplay names them (decimal ids).
class XClient {
  public:
    explicit XClient(const ProgramDisplay& display)
        : server_(xcb_connect(display.name().c_str(), nullptr), &xcb_disconnect) {
        if (xcb_connection_has_error(server_.get()) != 0) {
            ADD_FAILURE() << "no connection to the X server " << display.name();
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(server_.get())).data;
        // The root's children are the managed windows' frames (a move or a
        // resize of one is reported), the window manager's properties live
        // on the root, and the requests to it are sent to the root.
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        std::free(xcb_request_check(server_.get(),
                                    xcb_change_window_attributes_checked(
                                        server_.get(), root_->root, XCB_CW_EVENT_MASK, &events)));
        moveResize_ = atom("_NET_WM_MOVERESIZE");
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return root_ != nullptr; }

    // The screen's size; empty without a server.
    QSize screen() const {
        return root_ != nullptr ? QSize(root_->width_in_pixels, root_->height_in_pixels) : QSize();
    }

    // Where the server has `window` on the screen; empty when it has none.
    QRect frame(const std::string& window) {
        const xcb_window_t id = watch(window);
        const auto size = reply(xcb_get_geometry_reply(
            server_.get(), xcb_get_geometry(server_.get(), id), nullptr));
        const auto place = reply(xcb_translate_coordinates_reply(
            server_.get(), xcb_translate_coordinates(server_.get(), id, root_->root, 0, 0),
            nullptr));
        if (!size || !place) {
            return {};
        }
        return {place->dst_x, place->dst_y, size->width, size->height};
    }

    // The bounding box of the window's shape, in its own coordinates (the
    // whole window when it is not shaped); empty when the server has no
    // such window.
    QRect shape(const std::string& window) {
        const xcb_window_t id = watch(window);
        const auto extents = reply(xcb_shape_query_extents_reply(
            server_.get(), xcb_shape_query_extents(server_.get(), id), nullptr));
        if (!extents) {
            return {};
        }
        return {extents->bounding_shape_extents_x, extents->bounding_shape_extents_y,
                extents->bounding_shape_extents_width, extents->bounding_shape_extents_height};
    }

    // Waits until `window` has `size` and is cut (shaped) to the whole of
    // it; says what it has otherwise.
    ::testing::AssertionResult waitForWholeShape(const std::string& window, QSize size) {
        QRect seen;
        QRect cut;
        if (waitUntil([&] {
                seen = frame(window);
                cut = shape(window);
                return seen.size() == size && cut == QRect(QPoint(0, 0), size);
            })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the window is " << seen.width() << "x" << seen.height() << ", its shape "
               << cut.width() << "x" << cut.height() << "+" << cut.x() << "+" << cut.y()
               << "; expected " << size.width() << "x" << size.height();
    }

    // Whether a press at `point` on the screen reaches `window`: the server
    // gives a press to the deepest window there whose shape holds the
    // point, and a window manager's frame takes the shape of the window it
    // holds. A window the manager has just resized to fill the screen so
    // takes no press beyond its former size until its program has shaped it
    // anew; such a press falls on the desktop behind. The window and its
    // frames are watched for moves and shape changes.
    bool reaches(const std::string& window, QPoint point) {
        const xcb_window_t target = watch(window);
        if (!connected() || target == XCB_WINDOW_NONE) {
            return false;
        }
        for (xcb_window_t frame = parentOf(target);
             frame != XCB_WINDOW_NONE && frame != root_->root; frame = parentOf(frame)) {
            const uint32_t events =
                XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(server_.get(), frame, XCB_CW_EVENT_MASK, &events);
            xcb_shape_select_input(server_.get(), frame, 1);
        }
        xcb_window_t under = root_->root;
        while (under != XCB_WINDOW_NONE && under != target) {
            const auto place = reply(xcb_translate_coordinates_reply(
                server_.get(),
                xcb_translate_coordinates(server_.get(), root_->root, under,
                                          static_cast<int16_t>(point.x()),
                                          static_cast<int16_t>(point.y())),
                nullptr));
            under = place ? place->child : xcb_window_t{XCB_WINDOW_NONE};
        }
        return under == target;
    }

    // Whether the window manager has `window` in `state`
    // ("_NET_WM_STATE_FULLSCREEN").
    bool hasState(const std::string& window, const char* state) {
        const std::vector<xcb_atom_t> states = atoms(watch(window), atom("_NET_WM_STATE"));
        return std::find(states.begin(), states.end(), atom(state)) != states.end();
    }

    // Waits until the window manager has `window` in `state` (`on`) or not:
    // the manager writes the states it has the window in, and each write is
    // reported; whether it came within `seconds`.
    bool waitForState(const std::string& window, const char* state, bool on, int seconds = 120) {
        return waitUntil([&] { return hasState(window, state) == on; }, seconds);
    }

    // Asks the window manager to turn `first` and `second` (none when null)
    // on or off for `window`, as a task bar does (_NET_WM_STATE). The
    // request has reached the server once this returns.
    void requestState(const std::string& window, bool on, const char* first, const char* second) {
        if (!connected()) {
            return;
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = idOf(window);
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = on ? 1 : 0;  // added or removed
        message.data.data32[1] = atom(first);
        message.data.data32[2] = atom(second);
        message.data.data32[3] = 2;  // a task bar or the user asks
        xcb_send_event(server_.get(), 0, root_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        roundTrip();
    }

    // Whether a window manager serves: it has named itself on the root.
    bool managerServes() {
        return !atoms(root_->root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty();
    }

    // The window that has the keyboard as the window manager says, named as
    // ProgramDisplay names windows; empty when none.
    std::string activeWindow() {
        const auto active = atoms(root_->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        return active.empty() || active.front() == XCB_WINDOW_NONE
                   ? std::string()
                   : std::to_string(active.front());
    }

    // Whether `upper` lies above `lower` in the window manager's stacking
    // order.
    bool isAbove(const std::string& upper, const std::string& lower) {
        // Bottom first.
        const auto stack = atoms(root_->root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
        const auto at = [&](const std::string& window) {
            return std::find(stack.begin(), stack.end(), idOf(window)) - stack.begin();
        };
        const auto size = static_cast<std::ptrdiff_t>(stack.size());
        return at(upper) < size && at(lower) < size && at(upper) > at(lower);
    }

    // How many requests to move or resize it by the pointer
    // (_NET_WM_MOVERESIZE) `window` has sent the window manager since this
    // client connected, up to what the server has done by now. A program
    // sends one once it has taken the press that starts the resize.
    int moveResizeRequests(const std::string& window) {
        roundTrip();
        return moveResizes_[idOf(window)];
    }

    // The screen's pixels in `area` (the whole screen when empty); null when
    // they could not be read.
    QImage picture(const QRect& area = {}) {
        return pixels(root_ != nullptr ? root_->root : xcb_window_t{XCB_WINDOW_NONE},
                      area.isEmpty() ? QRect(QPoint(0, 0), screen()) : area);
    }

    // The pixels of `window` as the server has it drawn; null when they
    // could not be read.
    QImage pictureOf(const std::string& window) {
        return pixels(idOf(window), QRect(QPoint(0, 0), frame(window).size()));
    }

    // Waits until `done` holds: it is looked at now and again after each
    // change the server reports, and at least every `pace` (the pixels
    // change unreported); whether it came within `seconds`.
    bool waitUntil(const std::function<bool()>& done, int seconds = 120,
                   std::chrono::milliseconds pace = std::chrono::minutes(1)) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            if (!connected()) {
                return false;
            }
            tookEvents_ = false;
            if (done()) {
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            // A look that took the server's events (a round trip) has seen
            // a change: look again at once.
            if (!tookEvents_) {
                awaitEvent(std::min(left, pace));
            }
        }
    }

    // The same, looking at the pixels every 50 ms.
    bool waitForPixels(const std::function<bool()>& done, int seconds = 120) {
        return waitUntil(done, seconds, std::chrono::milliseconds(50));
    }

    // The server's id of a window as ProgramDisplay names it.
    static xcb_window_t idOf(const std::string& window) {
        return window.empty() ? xcb_window_t{XCB_WINDOW_NONE}
                              : static_cast<xcb_window_t>(std::stoul(window));
    }

  private:
    template <typename Reply>
    static std::unique_ptr<Reply, decltype(&std::free)> reply(Reply* got) {
        return {got, &std::free};
    }

    xcb_atom_t atom(const char* name) {
        if (name == nullptr || !connected()) {
            return XCB_ATOM_NONE;
        }
        auto known = atoms_.find(name);
        if (known == atoms_.end()) {
            const auto interned = reply(xcb_intern_atom_reply(
                server_.get(),
                xcb_intern_atom(server_.get(), 0, static_cast<uint16_t>(std::strlen(name)), name),
                nullptr));
            known = atoms_.emplace(name, interned ? interned->atom : xcb_atom_t{XCB_ATOM_NONE})
                        .first;
        }
        return known->second;
    }

    // The 32-bit items of a window's property of `type`; none when it has
    // no such property.
    std::vector<uint32_t> atoms(xcb_window_t window, xcb_atom_t property,
                                xcb_atom_t type = XCB_ATOM_ATOM) {
        if (!connected()) {
            return {};
        }
        const auto value = reply(xcb_get_property_reply(
            server_.get(), xcb_get_property(server_.get(), 0, window, property, type, 0, 1024),
            nullptr));
        if (!value || value->format != 32) {
            return {};
        }
        const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
        return {items, items + xcb_get_property_value_length(value.get()) / 4};
    }

    // The window's id, its property changes, configures and shape changes
    // reported from now on. Asked at each look: a program started again may
    // get the id its window had before.
    xcb_window_t watch(const std::string& window) {
        const xcb_window_t id = idOf(window);
        if (connected()) {
            const uint32_t events =
                XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(server_.get(), id, XCB_CW_EVENT_MASK, &events);
            xcb_shape_select_input(server_.get(), id, 1);
        }
        return id;
    }

    // The window that holds `window`; none for the root or a window the
    // server no longer has.
    xcb_window_t parentOf(xcb_window_t window) {
        const auto tree = reply(
            xcb_query_tree_reply(server_.get(), xcb_query_tree(server_.get(), window), nullptr));
        return tree ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
    }

    QImage pixels(xcb_drawable_t drawable, const QRect& area) {
        if (!connected() || area.isEmpty()) {
            return {};
        }
        const auto image = reply(xcb_get_image_reply(
            server_.get(),
            xcb_get_image(server_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable,
                          static_cast<int16_t>(area.x()), static_cast<int16_t>(area.y()),
                          static_cast<uint16_t>(area.width()), static_cast<uint16_t>(area.height()),
                          ~0U),
            nullptr));
        // The tests' server keeps 24-bit colour in 32-bit pixels; a window
        // with an alpha channel (a translucent one) has 32 bits of depth.
        if (!image || (image->depth != 24 && image->depth != 32)) {
            return {};
        }
        const int bytes = xcb_get_image_data_length(image.get());
        return QImage(xcb_get_image_data(image.get()), area.width(), area.height(),
                      bytes / area.height(),
                      image->depth == 32 ? QImage::Format_ARGB32_Premultiplied
                                         : QImage::Format_RGB32)
            .copy();
    }

    // Everything the server did before now has been reported.
    void roundTrip() {
        std::free(xcb_get_input_focus_reply(server_.get(), xcb_get_input_focus(server_.get()),
                                            nullptr));
        takeEvents();
    }

    // Sleeps until the server reports something or `most` has passed.
    void awaitEvent(std::chrono::milliseconds most) {
        if (takeEvents()) {
            return;
        }
        pollfd server{xcb_get_file_descriptor(server_.get()), POLLIN, 0};
        ::poll(&server, 1, static_cast<int>(most.count()));
        takeEvents();
    }

    // Takes the events the server has sent; whether there were any.
    bool takeEvents() {
        bool any = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(server_.get())) {
            any = true;
            tookEvents_ = true;
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == moveResize_) {
                    ++moveResizes_[message->window];
                }
            }
            std::free(event);
        }
        return any;
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> server_;
    xcb_screen_t* root_ = nullptr;
    std::map<std::string, xcb_atom_t> atoms_;
    xcb_atom_t moveResize_ = XCB_ATOM_NONE;
    bool tookEvents_ = false;
    std::map<xcb_window_t, int> moveResizes_;
};

}  // namespace kalvero::test
