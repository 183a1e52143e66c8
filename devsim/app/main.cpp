// kalvero-devsim: serves simulated KALVERO devices on a Unix socket, or sends
// one command to a running server. See devsim/README.md.

#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "devsim/DeviceServer.h"
#include "devsim/DeviceSpec.h"
#include "devsim/SocketServer.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/UnixLineSocket.h"

namespace {

using namespace kalvero;

constexpr const char* kUsage =
    "usage: kalvero-devsim [--socket <path>] [--devices <file>]\n"
    "       kalvero-devsim [--socket <path>] --command \"<message>\"\n"
    "Serves simulated devices (default socket: $XDG_RUNTIME_DIR/kalvero-devsim.sock),\n"
    "or sends one message (PLUG, UNPLUG, REPLUG, FAULT, CONTROL ...) to a running server.\n";

// Sends one message and prints the reply; 0 when it is OK.
int sendCommand(const std::string& socketPath, const std::string& message) {
    std::string error;
    auto socket = platform::UnixLineSocket::connect(socketPath, error);
    if (!socket) {
        std::cerr << "kalvero-devsim: " << error << "\n";
        return 1;
    }
    if (!socket->sendLine(message)) {
        std::cerr << "kalvero-devsim: the server did not take the message\n";
        return 1;
    }
    // The server may send event lines ahead of the reply; those are skipped until a line starts
    // with OK or ERR.
    while (auto line = socket->readLine(error)) {
        if (line->starts_with("OK") || line->starts_with("ERR")) {
            std::cout << *line << "\n";
            return line->starts_with("OK") ? 0 : 1;
        }
    }
    // An empty error here means the connection ended without a fault being reported.
    std::cerr << "kalvero-devsim: no reply" << (error.empty() ? "" : ": " + error) << "\n";
    return 1;
}

// Returns 2 when the devices file cannot be read or one of its devices cannot be plugged, 1 when
// the socket cannot be served, and 0 after a signal has stopped it.
int serve(const std::string& socketPath, const std::string& devicesPath) {
    // Signals are taken by sigwait below, never by the serving threads.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that starts them, so this comes before the serving
    // threads exist. A thread with these signals unblocked could take one, and the default action
    // would end the process with the socket file left behind.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto server = std::make_shared<devsim::DeviceServer>();
    std::string error;
    if (!devicesPath.empty()) {
        std::vector<devsim::DeviceSpec> specs;
        if (!devsim::DeviceSpec::readFile(devicesPath, specs, error)) {
            std::cerr << "kalvero-devsim: " << error << "\n";
            return 2;
        }
        for (const auto& spec : specs) {
            // Plugged before the socket listens, so the first client finds the devices in place.
            // One that fails stops the start.
            if (!server->plug(spec, error)) {
                std::cerr << "kalvero-devsim: " << devicesPath << ": " << error << "\n";
                return 2;
            }
        }
    }
    devsim::SocketServer socketServer(server);
    if (!socketServer.listen(socketPath, error)) {
        std::cerr << "kalvero-devsim: " << error << "\n";
        return 1;
    }
    std::cout << "kalvero-devsim: serving " << server->devices().size() << " devices at "
              << socketPath << std::endl;
    int signal = 0;
    // Blocks until SIGINT or SIGTERM arrives; both lead to the same orderly stop.
    sigwait(&signals, &signal);
    // Stopped explicitly so that the closing message appears after the clients' threads have ended
    // and the socket file is gone.
    socketServer.stop();
    std::cout << "kalvero-devsim: stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string socketPath = platform::HidBackend::defaultSimSocketPath();
    std::string devicesPath;
    std::string command;
    // Kept apart from the text, so that an empty --command is still sent as a message and does not
    // start a server.
    bool haveCommand = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails each test below and is reported as unknown,
        // with exit code 2.
        const bool hasValue = i + 1 < argc;
        if (arg == "--socket" && hasValue) {
            socketPath = argv[++i];
        } else if (arg == "--devices" && hasValue) {
            devicesPath = argv[++i];
        } else if (arg == "--command" && hasValue) {
            command = argv[++i];
            haveCommand = true;
        } else {
            std::cerr << (arg == "--help" ? "" : "kalvero-devsim: unknown argument " + arg + "\n")
                      << kUsage;
            return arg == "--help" ? 0 : 2;
        }
    }
    // A command wins over --devices, which is then ignored.
    return haveCommand ? sendCommand(socketPath, command) : serve(socketPath, devicesPath);
}
