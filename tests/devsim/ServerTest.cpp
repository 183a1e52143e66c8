#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "SimRig.h"
#include "devsim/ServerProcess.h"
#include "devsim/SocketServer.h"
#include "platform/core/Clock.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimProtocol.h"
#include "platform/hid/UnixLineSocket.h"
#include "support/QtMainLoop.h"

namespace kalvero::devsim::test {
namespace {

using platform::SimProtocol;
using platform::UnixLineSocket;

// A raw protocol client: sends a line and returns the next reply line.
struct RawClient {
    std::unique_ptr<UnixLineSocket> socket;
    explicit RawClient(const std::string& path) {
        std::string error;
        socket = UnixLineSocket::connect(path, error);
        EXPECT_TRUE(socket) << error;
    }
    // The next line that begins with `prefix`.
    std::string next(const std::string& prefix) {
        std::string error;
        while (auto line = socket->readLine(error)) {
            if (line->starts_with(prefix)) {
                return *line;
            }
        }
        return "closed";
    }
    std::string ask(const std::string& line) { return exchange(line).back(); }
    // Sends a line and returns every line up to its answer, the answer last
    // ("closed" when the connection ends first).
    std::vector<std::string> exchange(const std::string& line) {
        std::string error;
        std::vector<std::string> lines;
        socket->sendLine(line);
        while (auto reply = socket->readLine(error)) {
            lines.push_back(*reply);
            if (reply->starts_with("OK") || reply->starts_with("ERR")) {
                return lines;
            }
        }
        lines.push_back("closed");
        return lines;
    }
    // Whether the server has shut the connection down, without reading.
    bool hungUp() const {
        pollfd entry{socket->fd(), 0, 0};
        return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLHUP) != 0;
    }
};

// What must happen gets 500 s of scaled time: 25 s of real time at the
// tests' time scale.
constexpr kalvero::test::WaitBound kServerWait{500};

// A socket server with a keyboard (handle 1 at 0x01100000) that one client
// plugged and another holds open.
struct KeyboardOnSocket {
    std::shared_ptr<DeviceServer> server = std::make_shared<DeviceServer>();
    SocketServer socketServer{server};
    std::optional<RawClient> plugger;
    std::optional<RawClient> holder;  // connection 2

    void start() {
        std::string error;
        const std::string path = platform::HidBackend::defaultSimSocketPath();
        ASSERT_TRUE(socketServer.listen(path, error)) << error;
        plugger.emplace(path);
        ASSERT_EQ(plugger->ask("PLUG keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05"), "OK 1");
        holder.emplace(path);
        ASSERT_EQ(holder->ask("OPEN 1 0"), "OK");
    }
};

TEST(DeviceFile, ParsesDevicesAndNamesTheBadLine) {
    std::vector<DeviceSpec> specs;
    std::string error;
    ASSERT_TRUE(
        DeviceSpec::parseFile("# comment\n\nkeyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n"
                              "mouse KM1A 20971520 bluetooth 01.10 product=0x0202  # trailing\n"
                              "keyboard-q3 Q3SB1A 3 usb 01.02 hardware=KV-Q3S-0042 product=0x301\n",
                              specs, error))
        << error;
    ASSERT_EQ(specs.size(), 3u);
    EXPECT_EQ(specs[0].hardwareNumber, std::nullopt);
    EXPECT_EQ(specs[1].location, 20971520);
    EXPECT_TRUE(specs[1].bluetooth);
    EXPECT_EQ(specs[1].productID, 0x0202);
    EXPECT_EQ(specs[2].hardwareNumber, "KV-Q3S-0042");
    EXPECT_EQ(specs[2].productID, 0x0301);

    const std::pair<const char*, const char*> bad[] = {
        {"keyboard-q3 Q4HA1E1102 0x01100000 usb\n", "line 1"},
        {"\ntoaster Q4HA1E 1 usb 01.05\n", "line 2: unknown device kind"},
        {"keyboard-q3 Q4HA1E 0 usb 01.05\n", "location"},
        {"keyboard-q3 Q4HA1EXYZW 1 usb 01.05\n", "4 hexadecimal"},
        {"keyboard-q3 Q4HA1E 1 serial 01.05\n", "transport"},
        {"keyboard-q3 Q4HA1E 1 usb 1.5\n", "firmware"},
        {"mouse KM1A 1 usb 01.10\nmouse KM1B 1 usb 01.10\n", "line 2: location used twice"},
        {"mouse KM1A 1 usb 01.10 hardware=KV-1\n", "only a newer keyboard"},
        {"keyboard-q3 Q4HA1E 1 usb 01.05 hardware=KV-0123456789ABCD\n", "1 to 16"},
        {"keyboard-q3 Q4HA1E 1 usb 01.05 product=0x310 product=0x311\n", "repeated option"},
        {"keyboard-q3 Q4HA1E 1 usb 01.05 serial=1\n", "unknown or repeated option"},
    };
    for (const auto& [text, reason] : bad) {
        EXPECT_FALSE(DeviceSpec::parseFile(text, specs, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(SocketServer, MalformedMessageClosesOnlyThatConnection) {
    auto server = std::make_shared<DeviceServer>();
    SocketServer socketServer(server);
    std::string error;
    const std::string path = platform::HidBackend::defaultSimSocketPath();
    ASSERT_TRUE(socketServer.listen(path, error)) << error;
    SocketServer second(server);
    EXPECT_FALSE(second.listen(path, error));  // one server per socket

    RawClient good(path);
    EXPECT_EQ(good.ask("PLUG keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05"), "OK 1");
    const std::string longest = "UNPLUG " + std::string(UnixLineSocket::kMaxLine - 8, '0') + "7";
    ASSERT_EQ(longest.size(), UnixLineSocket::kMaxLine);
    const std::pair<std::string, std::string> bad[] = {
        {"WRITE 1 zz", "ERR 6 malformed WRITE message"},
        {"UNPLUG --9223372036854775808", "ERR 6 malformed UNPLUG message"},
        {"UNPLUG --5", "ERR 6 malformed UNPLUG message"},
        {"UNPLUG 0x-5", "ERR 6 malformed UNPLUG message"},
        {"UNPLUG -0x", "ERR 6 malformed UNPLUG message"},
        {"UNPLUG 9223372036854775808", "ERR 6 malformed UNPLUG message"},
        {"TOAST 1", "ERR 6 unknown message"},
        {longest + "0", "ERR 6 line longer than 16384 bytes"},
        {"SYNC ", "ERR 6 words not separated by one space"},
        {" SYNC", "ERR 6 words not separated by one space"},
        {"SYNC\t", "ERR 6 words not separated by one space"},
        {"OPEN  1 0", "ERR 6 words not separated by one space"},
        {"OPEN 1\t0", "ERR 6 words not separated by one space"},
        {"OPEN 1 0 ", "ERR 6 words not separated by one space"},
        {"REPLUG 0x01100000  20", "ERR 6 words not separated by one space"},
        // Far into a long line, past the first bytes a check might take apart.
        {"WRITE 1 0 " + std::string(90, '0') + "  00", "ERR 6 words not separated by one space"},
        {"WRITE 1 0 " + std::string(37, '0') + "\v" + std::string(60, '0'),
         "ERR 6 words not separated by one space"},
        {"WRITE 1 0 " + std::string(100, '0') + "\r00", "ERR 6 words not separated by one space"},
        {"REPLUG 0x01100000 -1", "ERR 6 malformed REPLUG message"},
        {"REPLUG 0x01100000 -9223372036854775808", "ERR 6 malformed REPLUG message"},
        {"REPLUG 0x01100000 60001", "ERR 6 malformed REPLUG message"},
        {"REPLUG 0x01100000 0x7FFFFFFFFFFFFFFF", "ERR 6 malformed REPLUG message"},
        {"REPLUG 0x01100000 1 2", "ERR 6 malformed REPLUG message"},
    };
    for (const auto& [line, reply] : bad) {
        RawClient client(path);
        EXPECT_EQ(client.ask(line), reply + ", closing the connection") << line.substr(0, 40);
        EXPECT_EQ(client.next(""), "closed") << line.substr(0, 40);
    }
    // Numbers at the ends of their range, and a line of exactly the limit, are served.
    EXPECT_EQ(good.ask("UNPLUG -9223372036854775808"), "ERR 5 device gone");
    EXPECT_EQ(good.ask("UNPLUG 0x7FFFFFFFFFFFFFFF"), "ERR 5 device gone");
    EXPECT_EQ(good.ask(longest), "ERR 5 device gone");
    // The delays at the ends of their range, and the default, are taken.
    EXPECT_EQ(good.ask("SYNC"), "OK");
    EXPECT_EQ(good.ask("REPLUG 0x7777 0"), "ERR 5 device gone");
    EXPECT_EQ(good.ask("REPLUG 0x7777 60000"), "ERR 5 device gone");
    EXPECT_EQ(good.ask("REPLUG 0x7777"), "ERR 5 device gone");
    EXPECT_EQ(good.ask("PLUG mouse KM1A 0x01300000 usb 01.10"), "OK 2");
    EXPECT_EQ(good.ask("PLUG mouse KM1A 0x01300000 usb 01.10").substr(0, 5), "ERR 1");
    EXPECT_EQ(good.ask("UNPLUG 0x7777"), "ERR 5 device gone");
}

// A client that holds a device open and stops reading: once it has left the
// most it may unread it is cut off and that is logged, and all the while
// another holder of the device gets every report and every answer.
TEST(SocketServer, ClientThatStopsReadingHoldsUpNoOther) {
    KeyboardOnSocket served;
    ASSERT_NO_FATAL_FAILURE(served.start());
    RawClient& other = *served.plugger;
    RawClient& stalled = *served.holder;
    ASSERT_EQ(other.ask("OPEN 1 0"), "OK");
    std::string error;

    // Large reports fill the stalled client's socket, then its queue.
    const std::string bytes = SimProtocol::toHex(Bytes(8000, 0x5A));
    const std::string report = "INPUT 1 0 0 " + bytes;
    const std::vector<std::string> roundTrip = {report, "OK"};
    // A guard against an endless loop, far beyond any socket buffer.
    const std::size_t guard = 64 * SocketServer::kMaxUnread / report.size();
    testing::internal::CaptureStdout();
    std::size_t rounds = 0;
    while (!stalled.hungUp() && rounds < guard) {
        ASSERT_EQ(other.exchange("INJECT 0x01100000 0 " + bytes), roundTrip) << rounds;
        ++rounds;
    }
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(stalled.hungUp()) << rounds;
    // Cut off for its queue, or for a send that took nothing for seconds on
    // a machine so slow that the queue had not filled by then.
    const std::string closing = "kalvero-devsim: closing connection 2: ";
    EXPECT_TRUE(log.find(closing + "it has left more than 1048576 bytes unread\n") !=
                    std::string::npos ||
                log.find(closing + "cannot send: the peer took nothing") != std::string::npos)
        << log;
    if (log.find("bytes unread") != std::string::npos) {
        EXPECT_GT(rounds, SocketServer::kMaxUnread / report.size());
    }

    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(other.exchange("INJECT 0x01100000 0 " + bytes), roundTrip);
    }
    // Its open is released; it reads whole reports to the cut (and perhaps
    // the start of one more, in the socket when the send stopped).
    EXPECT_TRUE(
        kalvero::test::pumpUntil([&] { return other.ask("OPEN 1 1") == "OK"; }, kServerWait));
    std::size_t unread = 0;
    while (auto line = stalled.socket->readLine(error)) {
        EXPECT_EQ(*line, report);
        ++unread;
    }
    EXPECT_GT(unread, 0u);
    EXPECT_LT(unread, rounds);
}

// A client stops reading while its answers pile up until its socket is full
// and the server holds the rest in the client's queue. It reads part, so the
// socket has room while the queue still holds lines, and asks more; then it
// reads while it asks on, so lines go out of the queue and, once it is empty,
// straight to the socket again. Round after round it gets every answer whole
// and in the order of its requests.
TEST(SocketServer, AnswersKeepTheirOrderThroughTheQueue) {
    KeyboardOnSocket served;
    ASSERT_NO_FATAL_FAILURE(served.start());
    RawClient& other = *served.plugger;
    RawClient& client = *served.holder;
    std::string error;

    // Request i injects a report of its own; its answer is that report and OK.
    const auto reportOf = [](int i) {
        Bytes bytes(2000 + 97 * (i % 11));
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            bytes[k] = static_cast<std::uint8_t>(i + k);
        }
        bytes[0] = static_cast<std::uint8_t>(i >> 8);
        return SimProtocol::toHex(bytes);
    };
    const auto answerOf = [&](int i) { return "INPUT 1 0 0 " + reportOf(i); };
    const auto answerSize = [&](int i) { return answerOf(i).size() + 4; };  // and "\nOK\n"
    int asked = 0;
    const auto ask = [&](int i) {
        ASSERT_TRUE(client.socket->sendLine("INJECT 0x01100000 0 " + reportOf(i)));
    };
    // Asks the next request and waits until the frame log shows it taken:
    // every answer before it has then been sent or queued.
    const auto askAndWait = [&] {
        ask(++asked);
        const std::string taken = "OK " + std::to_string(asked);
        ASSERT_TRUE(kalvero::test::pumpUntil(
            [&] { return other.ask("FRAMES 0x01100000") == taken; }, kServerWait))
            << asked;
    };
    const auto arrived = [&] {
        int bytes = 0;
        EXPECT_EQ(::ioctl(client.socket->fd(), FIONREAD, &bytes), 0);
        return static_cast<std::size_t>(bytes);
    };
    int received = 0;
    int firstWrong = 0;
    const auto readNext = [&] {
        ++received;
        const auto report = client.socket->readLine(error);
        const auto ok = client.socket->readLine(error);
        if (firstWrong == 0 && (report != answerOf(received) || ok != "OK")) {
            firstWrong = received;
        }
    };

    for (int round = 0; round < 4 && firstWrong == 0; ++round) {
        // Everything asked so far has been read. One request at a time, until
        // the answers to those handled exceed what has reached the socket: the
        // server holds the rest.
        std::size_t answered = 0;  // bytes of the answers before the last request
        bool held = false;
        while (!held && answered < SocketServer::kMaxUnread / 2) {
            if (asked > received) {
                answered += answerSize(asked);
            }
            askAndWait();
            held = answered > arrived();
        }
        ASSERT_TRUE(held) << "no queue formed at request " << asked;

        // Half of what was answered is read, and two more are answered while
        // the queue may still hold lines.
        for (std::size_t taken = 0; taken < answered / 2 && firstWrong == 0;) {
            readNext();
            taken += answerSize(received);
        }
        askAndWait();
        askAndWait();

        // It asks on from a thread of its own, never more than the queue's
        // worth of requests ahead of what it has read, and reads everything.
        const int last = asked + 100;
        const int ahead = asked - received + 8;
        std::atomic<int> readUpTo{received};
        std::thread asker([&, from = asked + 1] {
            for (int i = from; i <= last; ++i) {
                for (int seen = readUpTo.load(); i - seen > ahead; seen = readUpTo.load()) {
                    readUpTo.wait(seen);
                }
                ask(i);
            }
        });
        while (received < last && firstWrong == 0) {
            readNext();
            readUpTo = received;
            readUpTo.notify_one();
        }
        readUpTo = last;  // the asker ends, whatever was read
        readUpTo.notify_one();
        asker.join();
        asked = last;
    }
    EXPECT_EQ(firstWrong, 0) << "of " << asked << " answers";
}

// A manager of the backend that counts its plug callbacks.
struct PlugCounter {
    platform::HidManager manager;
    std::atomic<int> arrived{0};
    std::atomic<int> removed{0};

    explicit PlugCounter(std::shared_ptr<platform::HidBackend> backend)
        : manager(std::move(backend)) {
        manager.setDeviceMatchingCallback([this](const auto&) { ++arrived; });
        manager.setDeviceRemovalCallback([this](const auto&) { ++removed; });
        manager.open();
    }
};

TEST(SocketServer, ClientThatGoesAwayReleasesItsSeize) {
    auto server = std::make_shared<DeviceServer>();
    SocketServer socketServer(server);
    std::string error;
    const std::string path = platform::HidBackend::defaultSimSocketPath();
    ASSERT_TRUE(socketServer.listen(path, error)) << error;
    RawClient other(path);
    ASSERT_EQ(other.ask("PLUG keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05"), "OK 1");
    auto holder = std::make_unique<RawClient>(path);
    EXPECT_EQ(holder->ask("OPEN 1 1"), "OK");
    EXPECT_EQ(other.ask("OPEN 1 0").substr(0, 5), "ERR 4");
    holder.reset();  // dies without closing
    EXPECT_TRUE(
        kalvero::test::pumpUntil([&] { return other.ask("OPEN 1 1") == "OK"; }, kServerWait));
}

TEST(SimBackend, FollowsTheServerThroughARestart) {
    const std::string path = platform::HidBackend::defaultSimSocketPath();
    const auto serve = [&path] {
        auto server = std::make_shared<DeviceServer>();
        std::string error;
        server->plug(*DeviceSpec::parseLine("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05", error),
                     error);
        auto socketServer = std::make_unique<SocketServer>(server);
        EXPECT_TRUE(socketServer->listen(path, error)) << error;
        return socketServer;
    };
    auto socketServer = serve();
    auto backend = std::make_shared<platform::SimHidBackend>(path);
    PlugCounter plugs(backend);
    ASSERT_TRUE(kalvero::test::pumpUntil([&] { return plugs.arrived == 1; }, kServerWait));
    auto first = plugs.manager.copyDevices().front();
    ASSERT_EQ(first->open(platform::HidOpenOption::Seize), platform::HidStatus::Success);

    socketServer.reset();
    ASSERT_TRUE(kalvero::test::pumpUntil([&] { return plugs.removed == 1; }, kServerWait));
    EXPECT_FALSE(first->isPresent());
    EXPECT_EQ(first->setOutputReport(0, Bytes(64, 0)), platform::HidStatus::NoDevice);

    // The new server numbers its devices from 1 again: the old handle must
    // not reach the new device.
    socketServer = serve();
    ASSERT_TRUE(kalvero::test::pumpUntil([&] { return plugs.arrived == 2; }, kServerWait));
    first->close();
    auto second = plugs.manager.copyDevices().front();
    EXPECT_NE(second, first);
    ASSERT_EQ(second->open(platform::HidOpenOption::Seize), platform::HidStatus::Success);
    EXPECT_EQ(SimRig::send(*second, false, 0x01, {0}), SimRig::reply(false, 0x01, 0, {}));
}

// Threads that wait for their answers read the socket themselves, beside the
// reader thread that takes the plug events: each answer reaches the command
// it belongs to, no line is lost, and a server that goes away ends a wait.
TEST(SimBackend, WaitingThreadsReadTheirOwnAnswersBesideThePlugEvents) {
    auto server = std::make_shared<DeviceServer>();
    std::string error;
    for (const char* line : {"keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05",
                             "keyboard-q3 Q3SB1A1002 0x01200000 usb 01.02"}) {
        ASSERT_TRUE(server->plug(*DeviceSpec::parseLine(line, error), error)) << error;
    }
    server->device(0x01100000)->addFault(Fault{FaultKind::LateReply, 1 << 30, 0.02, 0});
    auto socketServer = std::make_unique<SocketServer>(server);
    const std::string path = platform::HidBackend::defaultSimSocketPath();
    ASSERT_TRUE(socketServer->listen(path, error)) << error;
    auto backend = std::make_shared<platform::SimHidBackend>(path);
    PlugCounter plugs(backend);
    ASSERT_TRUE(kalvero::test::pumpUntil([&] { return plugs.arrived == 2; }, kServerWait));

    const auto exchange = [](platform::HidInterface& device, int page) {
        const Bytes f = SimRig::frame(false, 0xC1, {static_cast<std::uint8_t>(page)});
        EXPECT_EQ(device.setOutputReport(0, std::span(f).subspan(1, 64)),
                  platform::HidStatus::Success);
        const auto reply = device.waitInputReport(200.0);
        return reply ? reply->bytes : Bytes();
    };
    std::vector<std::thread> hosts;
    std::atomic<int> wrong{0};
    for (const std::int64_t location : {0x01100000, 0x01200000}) {
        hosts.emplace_back([&, location] {
            platform::HidManager own(backend);
            own.setDeviceMatching({platform::HidMatching{.locationID = location}});
            const auto device = own.copyDevices().front();
            ASSERT_EQ(device->open(platform::HidOpenOption::Seize), platform::HidStatus::Success);
            const Bytes pages[] = {exchange(*device, 0), exchange(*device, 1)};
            EXPECT_NE(pages[0], pages[1]);
            for (int i = 0; i < 200; ++i) {
                wrong += exchange(*device, i % 2) == pages[i % 2] ? 0 : 1;
            }
            device->close();
        });
    }
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(
            server->plug(*DeviceSpec::parseLine("mouse KM1A 0x01300000 usb 01.10", error), error));
        ASSERT_TRUE(server->unplug(0x01300000));
    }
    for (auto& host : hosts) {
        host.join();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(kalvero::test::pumpUntil([&] { return plugs.arrived == 22 && plugs.removed == 20; },
                                         kServerWait));

    // The server goes while a thread waits for an answer that never comes.
    server->device(0x01200000)->addFault(Fault{FaultKind::NoReply, 1, 0, 0});
    platform::HidManager waiting(backend);
    waiting.setDeviceMatching({platform::HidMatching{.locationID = 0x01200000}});
    const auto silent = waiting.copyDevices().front();
    ASSERT_EQ(silent->open(platform::HidOpenOption::Seize), platform::HidStatus::Success);
    const Bytes f = SimRig::frame(false, 0xC1, {0});
    ASSERT_EQ(silent->setOutputReport(0, std::span(f).subspan(1, 64)),
              platform::HidStatus::Success);
    // The server took the write; it goes as this thread waits, or just
    // before: either way the wait ends with the device gone.
    const double start = platform::Clock::now();
    std::thread stopper([&] { socketServer.reset(); });
    const auto report = silent->waitInputReport(2000.0);
    stopper.join();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->status, platform::HidStatus::NoDevice);
    EXPECT_LT(platform::Clock::now() - start, 1000.0);
}

TEST(SocketServer, InjectedReportsReachTheClientsThatHoldTheDevice) {
    auto server = std::make_shared<DeviceServer>();
    SocketServer socketServer(server);
    std::string error;
    const std::string path = platform::HidBackend::defaultSimSocketPath();
    ASSERT_TRUE(socketServer.listen(path, error)) << error;
    RawClient holder(path);
    RawClient bystander(path);
    EXPECT_EQ(holder.ask("PLUG keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05"), "OK 1");
    EXPECT_EQ(holder.ask("OPEN 1 0"), "OK");
    EXPECT_EQ(bystander.ask("INJECT 0x3A5B7C01 0 0100000400000000"), "OK");
    EXPECT_EQ(holder.next("INPUT"), "INPUT 1 0 1 0100000400000000");
    EXPECT_EQ(bystander.ask("INJECT 0x3A5B7C01 5 -"), "OK");
    EXPECT_EQ(holder.next("INPUT"), "INPUT 1 5 0 -");
    // Both injected reports are in the frame log.
    EXPECT_EQ(bystander.ask("FRAMES 0x3A5B7C01"), "OK 2");
    EXPECT_EQ(bystander.ask("INJECT 0x1 0 00"), "ERR 5 device gone");
}

// Two processes on one kalvero-devsim: both see the device, and an unplug
// reaches both as a removal callback.
TEST(ServerProcess, TwoProcessesShareDevicesAndSeeTheUnplug) {
    const char* program = std::getenv("KALVERO_DEVSIM_BIN");
    ASSERT_NE(program, nullptr);
    const std::string devices =
        std::string(std::getenv("KALVERO_SOURCE_DIR")) + "/devsim/default-devices.txt";
    ServerProcess serverProcess(program, devices);
    ASSERT_TRUE(serverProcess.running());

    int toParent[2];
    ASSERT_EQ(pipe(toParent), 0);
    const auto watchForRemoval = [&](const std::function<void(char)>& report) {
        auto backend = std::make_shared<platform::SimHidBackend>(serverProcess.socketPath());
        platform::HidManager manager(backend);
        manager.setDeviceMatching({platform::HidMatching{.usagePage = 0xFF00, .usage = 1},
                                   platform::HidMatching{.usagePage = 0xFF01, .usage = 1}});
        std::atomic<int> arrived{0};
        std::atomic<bool> removed{false};
        manager.setDeviceMatchingCallback([&](const auto&) { ++arrived; });
        manager.setDeviceRemovalCallback([&](const auto& device) {
            if (device->locationID() == 0x01200000) {
                removed = true;
            }
        });
        manager.open();
        report(kalvero::test::pumpUntil([&] { return arrived == 9; }, kServerWait) ? 'S' : 's');
        report(kalvero::test::pumpUntil([&] { return removed.load(); }, kServerWait) ? 'R' : 'r');
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        watchForRemoval([&](char c) { [[maybe_unused]] auto n = write(toParent[1], &c, 1); });
        _exit(0);
    }
    char seen = 0;
    ASSERT_EQ(read(toParent[0], &seen, 1), 1);
    EXPECT_EQ(seen, 'S');
    std::atomic<char> parentState{0};
    std::thread parentWatch([&] { watchForRemoval([&](char c) { parentState = c; }); });
    ASSERT_TRUE(kalvero::test::pumpUntil([&] { return parentState != 0; }, kServerWait));
    EXPECT_EQ(parentState, 'S');
    EXPECT_EQ(RawClient(serverProcess.socketPath()).ask("UNPLUG 0x01200000"), "OK");
    char removed = 0;
    ASSERT_EQ(read(toParent[0], &removed, 1), 1);
    EXPECT_EQ(removed, 'R');
    parentWatch.join();
    EXPECT_EQ(parentState, 'R');
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace
}  // namespace kalvero::devsim::test
