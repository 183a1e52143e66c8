// A main window resized by its bottom-right corner, as a user drags it, at
// the display's pace. Goal: a resize step of kalvero-q3 and of the hub, from
// the pointer's move to the new size, its shape and a settled repaint, takes
// under 16 ms at the median and under 33 ms at the 95th percentile, with and
// without a compositor, on an 8-core machine of the kind the suite runs on.
//
// Each case starts its own X server (Xvfb, 2400x1500), openbox, optionally
// xcompmgr, kalvero-devsim with one Q4, and the program on them, then waits
// for the main window's first settled paint. The pointer (XTest) presses on
// the window's right edge near its bottom corner, where the window hands the
// drag to openbox (_NET_WM_MOVERESIZE), and moves 10 px right and down a
// step, 20 steps out and 20 back. Each step is timed from the pointer's move
// to the end of the repaint that follows: openbox's ConfigureNotify of the
// size the pointer asks for, the ShapeNotify of that size when the window is
// shaped (no compositor), and the window's DAMAGE until none comes for
// 60 ms; the time of the last damage counts, not the quiet wait.
//
// Then a continuous drag as a hand makes it: a pointer move every 16 ms for
// 3 s, 4 px a move, out and back, with no wait for the window. "moves" and
// "sizes" count the pointer moves and the sizes openbox gave the window
// (those it could not keep up with are skipped); "cpu_share" is the
// program's CPU time over the drag as a share of one core, and
// "cpu_ms_per_size" that time over the sizes, which a busy machine stretches
// less than the steps' wall time.
//
// Counters: "median_ms" and "p95_ms" over the steps (also the reported
// time), "lost_steps" the steps whose size or repaint did not come within
// 2 s, "shaped" whether a ShapeNotify was part of each step.
//
// `--timeline` writes each step's events and their times on standard error
// (see Timeline below), to find where a step's time goes.
//
// `--programs=FOLDER` runs kalvero-q3 and kalvero-voziduv from another
// release tree's bin folder (its share folder beside it), to compare trees
// with the same benchmark.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

using namespace kalvero;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kScreenWidth = 2400;
constexpr int kScreenHeight = 1500;
constexpr int kStep = 10;
constexpr int kStepsOut = 20;
constexpr auto kQuiet = std::chrono::milliseconds(60);
constexpr auto kStepLimit = std::chrono::seconds(2);
constexpr auto kDragPace = std::chrono::milliseconds(16);
constexpr int kDragMoves = 188;
constexpr int kDragMove = 4;

std::string programsFolder;

// An outside program (X server, window manager, compositor), ended with
// SIGTERM when it goes out of scope.
class Outside {
  public:
    // `extra` ("NAME=value") comes before this process's environment;
    // `displayFd` is the descriptor the child gets as 3.
    Outside(std::vector<std::string> argv, const std::vector<std::string>& extra,
            int displayFd = -1) {
        bench::ChildEnvironment environment(extra);
        std::vector<char*> args;
        for (auto& arg : argv) {
            args.push_back(arg.data());
        }
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (displayFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, displayFd, 3);
        }
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environment.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Outside() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Outside(const Outside&) = delete;
    Outside& operator=(const Outside&) = delete;

    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  private:
    pid_t pid_ = -1;
};

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// A private X server with openbox and, when asked, xcompmgr; one connection
// to it that watches the program's window.
class Desktop {
  public:
    explicit Desktop(bool composited) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        server_ = std::make_unique<Outside>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp",
                                     "-screen", "0",
                                     std::to_string(kScreenWidth) + "x" +
                                         std::to_string(kScreenHeight) + "x24"},
            std::vector<std::string>{}, fds[1]);
        ::close(fds[1]);
        display_ = displayNamed(fds[0]);
        ::close(fds[0]);
        if (display_.size() < 2) {
            return;
        }
        ::setenv("DISPLAY", display_.c_str(), 1);
        x_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(x_) != 0) {
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        const uint32_t events =
            XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &events);
        damageBase_ = extensionBase(&xcb_damage_id);
        shapeBase_ = extensionBase(&xcb_shape_id);
        free(xcb_damage_query_version_reply(x_, xcb_damage_query_version(x_, 1, 1), nullptr));
        // Its theme lies in the system's data folders.
        manager_ = std::make_unique<Outside>(
            std::vector<std::string>{"openbox", "--sm-disable"},
            std::vector<std::string>{"XDG_DATA_DIRS=/usr/local/share:/usr/share"});
        ready_ = waitUntil([&] { return rootWindowProperty("_NET_SUPPORTING_WM_CHECK") != 0; },
                           std::chrono::seconds(30));
        if (ready_ && composited) {
            compositor_ = std::make_unique<Outside>(std::vector<std::string>{"xcompmgr"},
                                                    std::vector<std::string>{});
            const xcb_atom_t selection = atom("_NET_WM_CM_S0");
            ready_ = waitUntil(
                [&] {
                    auto* owner = xcb_get_selection_owner_reply(
                        x_, xcb_get_selection_owner(x_, selection), nullptr);
                    const bool owned = owner != nullptr && owner->owner != XCB_NONE;
                    std::free(owner);
                    return owned;
                },
                std::chrono::seconds(30));
        }
    }
    ~Desktop() {
        if (x_ != nullptr) {
            xcb_disconnect(x_);
        }
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool ready() const { return ready_; }

    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            x_, xcb_intern_atom(x_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    }

    // The first 32-bit value of a property, or 0.
    uint32_t property(xcb_window_t window, const char* name) {
        auto* reply = xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, window, atom(name), XCB_ATOM_ANY, 0, 1), nullptr);
        uint32_t value = 0;
        if (reply != nullptr && xcb_get_property_value_length(reply) >= 4) {
            std::memcpy(&value, xcb_get_property_value(reply), 4);
        }
        std::free(reply);
        return value;
    }
    uint32_t rootWindowProperty(const char* name) { return property(root_, name); }

    // The largest mapped client window of process `pid`, or none.
    xcb_window_t mainWindowOf(pid_t pid) {
        auto* reply = xcb_get_property_reply(
            x_,
            xcb_get_property(x_, 0, root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024),
            nullptr);
        xcb_window_t best = XCB_NONE;
        int bestArea = 0;
        if (reply != nullptr) {
            const auto* windows = static_cast<xcb_window_t*>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < count; ++i) {
                if (property(windows[i], "_NET_WM_PID") != static_cast<uint32_t>(pid)) {
                    continue;
                }
                const auto size = sizeOf(windows[i]);
                if (size.first * size.second > bestArea) {
                    best = windows[i];
                    bestArea = size.first * size.second;
                }
            }
        }
        std::free(reply);
        return best;
    }

    std::pair<int, int> sizeOf(xcb_window_t window) {
        auto* reply = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr);
        const std::pair<int, int> size =
            reply != nullptr ? std::pair<int, int>(reply->width, reply->height)
                             : std::pair<int, int>(0, 0);
        std::free(reply);
        return size;
    }

    // The window's top-left on the screen.
    std::pair<int, int> placeOf(xcb_window_t window) {
        auto* reply = xcb_translate_coordinates_reply(
            x_, xcb_translate_coordinates(x_, window, root_, 0, 0), nullptr);
        const std::pair<int, int> place =
            reply != nullptr ? std::pair<int, int>(reply->dst_x, reply->dst_y)
                             : std::pair<int, int>(0, 0);
        std::free(reply);
        return place;
    }

    // Asks the window manager to put the window's top-left at (x, y), and
    // waits until it is there.
    bool moveTo(xcb_window_t window, int x, int y) {
        const uint32_t place[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
        xcb_configure_window(x_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        xcb_flush(x_);
        return waitUntil([&] { return placeOf(window) == std::pair(x, y); },
                         std::chrono::seconds(10));
    }

    // Starts watching the window's size, shape and repaints.
    void watch(xcb_window_t window) {
        window_ = window;
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, window, XCB_CW_EVENT_MASK, &events);
        xcb_shape_select_input(x_, window, 1);
        xcb_damage_create(x_, xcb_generate_id(x_), window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(x_);
    }

    bool shaped() {
        auto* reply = xcb_shape_query_extents_reply(
            x_, xcb_shape_query_extents(x_, window_), nullptr);
        const bool is = reply != nullptr && reply->bounding_shaped != 0;
        std::free(reply);
        return is;
    }

    void pointerTo(int x, int y) {
        xcb_test_fake_input(x_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        xcb_flush(x_);
    }
    void button(bool down) {
        xcb_test_fake_input(x_, static_cast<uint8_t>(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE), 1,
                            XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(x_);
    }

    // What the watch saw of the window.
    struct Seen {
        std::optional<std::pair<int, int>> size;  // a ConfigureNotify
        std::optional<std::pair<int, int>> shape;  // a ShapeNotify's bounding extents
        bool damage = false;
        xcb_rectangle_t damaged{};  // the damage's area in the window
        bool resizeRequest = false;  // the window's _NET_WM_MOVERESIZE
        Clock::time_point at;  // when it was read
    };

    // The next thing seen before `deadline`, or none.
    std::optional<Seen> next(Clock::time_point deadline) {
        for (;;) {
            Event event(xcb_poll_for_event(x_), &std::free);
            if (!event) {
                if (xcb_connection_has_error(x_) != 0) {
                    return std::nullopt;
                }
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - Clock::now());
                if (left.count() <= 0) {
                    return std::nullopt;
                }
                pollfd entry{xcb_get_file_descriptor(x_), POLLIN, 0};
                ::poll(&entry, 1, static_cast<int>(left.count()) + 1);
                continue;
            }
            if (auto seen = read(*event)) {
                return seen;
            }
        }
    }

  private:
    std::optional<Seen> read(const xcb_generic_event_t& event) {
        const uint8_t type = event.response_type & 0x7F;
        Seen seen;
        if (type == XCB_CONFIGURE_NOTIFY) {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (configure.window != window_) {
                return std::nullopt;
            }
            seen.size = {configure.width, configure.height};
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
            if (message.window != window_ || message.type != atom("_NET_WM_MOVERESIZE")) {
                return std::nullopt;
            }
            seen.resizeRequest = true;
        } else if (type == damageBase_ + XCB_DAMAGE_NOTIFY) {
            seen.damage = true;
            seen.damaged = reinterpret_cast<const xcb_damage_notify_event_t&>(event).area;
        } else if (type == shapeBase_ + XCB_SHAPE_NOTIFY) {
            const auto& shape = reinterpret_cast<const xcb_shape_notify_event_t&>(event);
            if (shape.shape_kind != XCB_SHAPE_SK_BOUNDING || shape.affected_window != window_) {
                return std::nullopt;
            }
            seen.shape = {shape.extents_width, shape.extents_height};
        } else {
            return std::nullopt;
        }
        seen.at = Clock::now();
        return seen;
    }

    template <typename Done>
    bool waitUntil(Done done, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() >= end) {
                return false;
            }
            next(Clock::now() + std::chrono::milliseconds(50));
        }
        return true;
    }

    uint8_t extensionBase(xcb_extension_t* extension) {
        const auto* data = xcb_get_extension_data(x_, extension);
        return data != nullptr && data->present != 0 ? data->first_event : 0;
    }

    // The display whose number the server writes on `fd` (":N"), or ":".
    static std::string displayNamed(int fd) {
        std::string name(1, ':');
        char c = 0;
        while (::read(fd, &c, 1) == 1 && c != '\n') {
            name.push_back(c);
        }
        return name;
    }

    std::unique_ptr<Outside> server_;
    std::unique_ptr<Outside> manager_;
    std::unique_ptr<Outside> compositor_;
    std::string display_;
    xcb_connection_t* x_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t window_ = XCB_NONE;
    uint8_t damageBase_ = 0;
    uint8_t shapeBase_ = 0;
    bool ready_ = false;
};

// With `--timeline`, each step's events on standard error: the pointer's
// move (on the monotonic clock, which `perf sched record -k mono` and
// `xtrace --monotonic-timestamps` share), then each size, shape and damage
// (its area in the window) and when it came after the move.
struct Timeline {
    bool wanted = false;
    int step = 0;
    std::optional<Clock::time_point> start;

    void begin(Clock::time_point at) {
        ++step;
        start = at;
        if (wanted) {
            std::fprintf(stderr, "step %2d move at %.6f s\n", step,
                         std::chrono::duration<double>(at.time_since_epoch()).count());
        }
    }
    void note(const Desktop::Seen& seen) const {
        if (!wanted || !start) {
            return;
        }
        std::fprintf(stderr, "step %2d %7.2f ms ", step, Milliseconds(seen.at - *start).count());
        if (seen.size) {
            std::fprintf(stderr, "configure %dx%d\n", seen.size->first, seen.size->second);
        } else if (seen.shape) {
            std::fprintf(stderr, "shape %dx%d\n", seen.shape->first, seen.shape->second);
        } else {
            std::fprintf(stderr, "damage %d,%d %dx%d\n", seen.damaged.x, seen.damaged.y,
                         seen.damaged.width, seen.damaged.height);
        }
    }
};
Timeline timeline;

// Waits until no damage came for the quiet time; the time of the last, or
// none when nothing else came before `deadline`.
std::optional<Clock::time_point> settled(Desktop& desktop, Clock::time_point deadline) {
    std::optional<Clock::time_point> last;
    while (Clock::now() < deadline) {
        const auto seen = desktop.next(last ? *last + kQuiet : deadline);
        if (!seen) {
            return last;
        }
        timeline.note(*seen);
        if (seen->damage) {
            last = Clock::now();
        }
    }
    return last;
}

// A drag of the window's bottom-right corner, pressed and held.
class CornerDrag {
  public:
    CornerDrag(Desktop& desktop, xcb_window_t window) : desktop_(desktop) {
        const auto [w, h] = desktop.sizeOf(window);
        const auto [x, y] = desktop.placeOf(window);
        // Inside the rounded corner's outline, within the band that takes
        // both edges.
        pointer_ = {x + w - 6, y + h - 6};
        desktop.pointerTo(pointer_.first, pointer_.second);
        desktop.button(true);
        const auto end = Clock::now() + std::chrono::seconds(10);
        for (auto seen = desktop.next(end); seen && !seen->resizeRequest;
             seen = desktop.next(end)) {
        }
        // openbox follows the pointer once it has taken the request: a pixel
        // at a time until the size changes, from which the sizes follow the
        // pointer.
        for (int tries = 0; tries < 100 && !base_; ++tries) {
            moveBy(1);
            const auto until = Clock::now() + std::chrono::milliseconds(100);
            for (auto seen = desktop.next(until); seen; seen = desktop.next(until)) {
                if (seen->size && *seen->size != std::pair(w, h)) {
                    base_ = {seen->size->first - pointer_.first,
                             seen->size->second - pointer_.second};
                    break;
                }
            }
        }
        settled(desktop, Clock::now() + kStepLimit);
    }
    ~CornerDrag() { desktop_.button(false); }
    CornerDrag(const CornerDrag&) = delete;
    CornerDrag& operator=(const CornerDrag&) = delete;

    bool taken() const { return base_.has_value(); }

    void moveBy(int by) {
        pointer_.first += by;
        pointer_.second += by;
        desktop_.pointerTo(pointer_.first, pointer_.second);
    }
    // The size the pointer asks for now.
    std::pair<int, int> asked() const {
        return {base_->first + pointer_.first, base_->second + pointer_.second};
    }

  private:
    Desktop& desktop_;
    std::pair<int, int> pointer_;
    std::optional<std::pair<int, int>> base_;
};

// One step: the time from the move to the settled repaint of the new size,
// or none when it did not come in time.
std::optional<double> step(Desktop& desktop, CornerDrag& drag, int by, bool shaped) {
    const auto start = Clock::now();
    const auto deadline = start + kStepLimit;
    timeline.begin(start);
    drag.moveBy(by);
    const auto want = drag.asked();
    bool sized = false;
    bool shapeCame = !shaped;
    while (!(sized && shapeCame)) {
        const auto seen = desktop.next(deadline);
        if (!seen) {
            return std::nullopt;
        }
        timeline.note(*seen);
        sized = sized || seen->size == want;
        shapeCame = shapeCame || (sized && seen->shape == want);
    }
    const auto painted = settled(desktop, deadline);
    timeline.start.reset();
    if (!painted) {
        return std::nullopt;
    }
    return Milliseconds(*painted - start).count();
}

struct DragFigures {
    int moves = 0;
    int sizes = 0;
    double cpuShare = 0;
    double cpuPerSize = 0;  // milliseconds
};

// Moves the pointer at a hand's pace without waiting for the window.
DragFigures handDrag(Desktop& desktop, CornerDrag& drag, const bench::ProgramProcess& program) {
    DragFigures figures;
    const double cpuBefore = program.cpuSeconds();
    const auto start = Clock::now();
    auto due = start;
    std::optional<std::pair<int, int>> last;
    const auto take = [&](Clock::time_point until) {
        for (auto seen = desktop.next(until); seen; seen = desktop.next(until)) {
            if (seen->size && seen->size != last) {
                last = seen->size;
                ++figures.sizes;
            }
        }
    };
    for (int i = 0; i < kDragMoves; ++i) {
        drag.moveBy(i < kDragMoves / 2 ? kDragMove : -kDragMove);
        ++figures.moves;
        due += kDragPace;
        take(due);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = program.cpuSeconds() - cpuBefore;
    figures.cpuShare = cpu / seconds;
    figures.cpuPerSize = figures.sizes > 0 ? 1000 * cpu / figures.sizes : 0;
    settled(desktop, Clock::now() + kStepLimit);
    take(Clock::now() + kQuiet);
    return figures;
}

std::string programPath(const char* built, const char* name) {
    return programsFolder.empty() ? std::string(built) : programsFolder + "/" + name;
}

void runResize(benchmark::State& state, const std::string& program) {
    const bool composited = state.range(0) != 0;
    bench::ProgramSession session;
    if (!session.ok()) {
        state.SkipWithError("kalvero-devsim did not start");
        return;
    }
    Desktop desktop(composited);
    if (!desktop.ready()) {
        state.SkipWithError("Xvfb, openbox or xcompmgr did not start");
        return;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    timeline.step = 0;
    if (timeline.wanted) {
        std::fprintf(stderr, "%s, %s\n", program.c_str(),
                     composited ? "xcompmgr" : "no compositor");
    }
    bench::Figures steps;
    int lost = 0;
    bool shaped = false;
    DragFigures hand;
    for (auto _ : state) {
        bench::ProgramProcess run({}, program);
        xcb_window_t window = XCB_NONE;
        run.waitFor([&] { return (window = desktop.mainWindowOf(run.pid())) != XCB_NONE; },
                    60);
        if (window == XCB_NONE) {
            state.SkipWithError("the program showed no window");
            return;
        }
        // Room to grow below and beside it, whatever place it opened at.
        if (!desktop.moveTo(window, 40, 40)) {
            state.SkipWithError("openbox did not move the window");
            return;
        }
        desktop.watch(window);
        settled(desktop, Clock::now() + std::chrono::seconds(10));
        shaped = desktop.shaped();
        {
            CornerDrag drag(desktop, window);
            if (!drag.taken()) {
                state.SkipWithError("openbox did not take the corner drag");
                return;
            }
            for (int i = 0; i < 2 * kStepsOut; ++i) {
                if (auto took = step(desktop, drag, i < kStepsOut ? kStep : -kStep, shaped)) {
                    steps.values.push_back(*took);
                } else {
                    ++lost;
                }
            }
        }
        settled(desktop, Clock::now() + kStepLimit);
        {
            CornerDrag drag(desktop, window);
            if (!drag.taken()) {
                state.SkipWithError("openbox did not take the second corner drag");
                return;
            }
            hand = handDrag(desktop, drag, run);
        }
        state.SetIterationTime(steps.median() / 1000);
        run.terminate();
    }
    state.counters["median_ms"] = steps.median();
    state.counters["p95_ms"] = steps.percentile(0.95);
    state.counters["lost_steps"] = lost;
    state.counters["shaped"] = shaped ? 1 : 0;
    state.counters["moves"] = hand.moves;
    state.counters["sizes"] = hand.sizes;
    state.counters["cpu_share"] = hand.cpuShare;
    state.counters["cpu_ms_per_size"] = hand.cpuPerSize;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string flag = "--programs=";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]).rfind(flag, 0) == 0) {
            programsFolder = argv[i] + flag.size();
        } else if (std::string(argv[i]) == "--timeline") {
            timeline.wanted = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    const std::pair<const char*, std::string> programs[] = {
        {"BM_Q3ResizeStep", programPath(KALVERO_Q3_BIN, "kalvero-q3")},
        {"BM_HubResizeStep", programPath(KALVERO_HUB_BIN, "kalvero-voziduv")}};
    for (const auto& [name, path] : programs) {
        benchmark::RegisterBenchmark(name, runResize, path)
            ->ArgName("compositor")
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
