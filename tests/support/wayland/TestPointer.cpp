// kalvero-test-pointer WIDTH HEIGHT: a pointer device for the Wayland tests.
// A headless compositor has no pointer of its own; this client makes one
// through the wlroots virtual-pointer protocol and moves and presses it as
// its standard input says, one command a line:
//   move X Y ... the pointer to (X, Y) of the output, WIDTH × HEIGHT; with
//                more points, through each in turn, a motion event each,
//                all sent at once: the compositor handles them together,
//                before anything a client asks in return, as a quick hand
//   press        the left button down
//   release      the left button up
//   double       two clicks of the left button, 40 ms apart on the events'
//                clock whatever the machine's load, a double click
// It answers each line with "ok" once the compositor has handled it (a
// round trip), so a test waits for that and not for a time, or with
// "error ..." when the line means nothing. It ends at the end of its input.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct Globals {
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    wl_seat* seat = nullptr;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t /*version*/) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}

void withdrawn(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener{announced, withdrawn};

// The time of the next input event: milliseconds of the monotonic clock,
// never before an event already sent (a double click's are sent ahead).
uint32_t lastSent = 0;
uint32_t now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    const auto clock = static_cast<uint32_t>(time.tv_sec * 1000 + time.tv_nsec / 1000000);
    lastSent = clock > lastSent ? clock : lastSent + 1;
    return lastSent;
}

// Sub-pixel steps of the absolute positions sent.
constexpr uint32_t kFiner = 16;

// Carries out one command line on `pointer`; false when it means nothing.
bool carryOut(const std::string& line, zwlr_virtual_pointer_v1* pointer, uint32_t width,
              uint32_t height) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "move") {
        std::vector<std::pair<uint32_t, uint32_t>> points;
        for (long x = -1, y = -1; words >> x >> y;) {
            if (x < 0 || y < 0 || x >= width || y >= height) {
                return false;
            }
            points.emplace_back(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        }
        if (points.empty() || !words.eof()) {
            return false;
        }
        for (const auto& [x, y] : points) {
            // At the pixel's middle, on a grid finer than the output's: the
            // compositor's scaling back to pixels then cannot round down
            // onto the pixel before.
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x * kFiner + kFiner / 2,
                                                    y * kFiner + kFiner / 2, width * kFiner,
                                                    height * kFiner);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
        return true;
    } else if (command == "press" || command == "release") {
        zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT,
                                       command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (command == "double") {
        const uint32_t start = now();
        for (uint32_t i = 0; i < 4; ++i) {
            lastSent = start + i * 40;
            zwlr_virtual_pointer_v1_button(pointer, lastSent, BTN_LEFT,
                                           i % 2 == 0 ? WL_POINTER_BUTTON_STATE_PRESSED
                                                      : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
        return true;
    } else {
        return false;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kalvero-test-pointer WIDTH HEIGHT\n";
        return 2;
    }
    const auto width = static_cast<uint32_t>(std::stoul(argv[1]));
    const auto height = static_cast<uint32_t>(std::stoul(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "kalvero-test-pointer: no Wayland display\n";
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.manager == nullptr) {
        std::cerr << "kalvero-test-pointer: the compositor has no virtual pointers\n";
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    int status = wl_display_roundtrip(display) < 0 ? 1 : 0;
    std::cout << (status == 0 ? "ready" : "error: no pointer") << std::endl;
    for (std::string line; status == 0 && std::getline(std::cin, line);) {
        if (!carryOut(line, pointer, width, height)) {
            std::cout << "error: " << line << std::endl;
        } else if (wl_display_roundtrip(display) < 0) {
            std::cout << "error: the compositor went away" << std::endl;
            status = 1;
        } else {
            std::cout << "ok" << std::endl;
        }
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat != nullptr) {
        wl_seat_destroy(globals.seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
