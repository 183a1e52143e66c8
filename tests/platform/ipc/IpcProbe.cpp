// kalvero-ipc-probe post <name> [<key>=<value> ...]
//     posts one notification and exits (0 when the bus took it).
// kalvero-ipc-probe hold <bundle identifier>
//     claims the program's instance, prints the outcome ("claim: " and First,
//     AlreadyRunning or Failed) and holds it until its standard input closes.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/ProgramInstance.h"
#include "support/HoldUntilInputCloses.h"

namespace {

using kalvero::platform::DistributedNotificationCenter;
using kalvero::platform::ProgramInstance;

int post(int argc, char** argv) {
    kalvero::platform::UserInfo userInfo;
    for (int i = 3; i < argc; ++i) {
        const std::string pair = argv[i];
        const auto equals = pair.find('=');
        userInfo[pair.substr(0, equals)] =
            equals == std::string::npos ? "" : pair.substr(equals + 1);
    }
    return DistributedNotificationCenter::defaultCenter().post(argv[2], userInfo) ? 0 : 1;
}

int hold(const char* bundleIdentifier) {
    ProgramInstance instance(bundleIdentifier);
    const ProgramInstance::Claim claim = instance.claim();
    const char* text = claim == ProgramInstance::Claim::First            ? "First"
                       : claim == ProgramInstance::Claim::AlreadyRunning ? "AlreadyRunning"
                                                                         : "Failed";
    return kalvero::test::holdUntilInputCloses(std::string("claim: ") + text);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string command = argc > 2 ? argv[1] : "";
    if (command == "post") {
        return post(argc, argv);
    }
    if (command == "hold" && argc == 3) {
        return hold(argv[2]);
    }
    std::fprintf(stderr, "usage: kalvero-ipc-probe post <name> [k=v...] | hold <bundle id>\n");
    return 2;
}
