// The suite as it is installed: the test tree installed into a private
// prefix, its desktop entries, icons, resources and udev rules where they
// belong, and the installed hub, on the installed simulator, starting the
// installed programs for a click on a newer keyboard's card and on an older
// keyboard's card, with nothing but its own place to find them by.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "support/ProgramLaunch.h"
#include "support/TestApplication.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;

using test::env;
using test::waitForReal;

constexpr std::int64_t kNewerKeyboard = 0x01200000;  // the Q3S of the default devices
// The older keyboards and the mice of the default devices.
const std::vector<std::int64_t> kOlderDevices = {0x01400000, 0x01500000, 0x01300000, 0x01600000};

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The "key=value" lines of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> desktopEntry(const fs::path& path) {
    std::map<std::string, std::string> values;
    std::istringstream lines(readAll(path));
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos && line[0] != '#') {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

// The processes running the program at `path`.
std::vector<pid_t> processesOf(const fs::path& path) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code gone;
        if (fs::read_symlink(entry.path() / "exe", gone) == path) {
            found.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    return found;
}

void endAll(const fs::path& program) {
    for (const pid_t pid : processesOf(program)) {
        ::kill(pid, SIGTERM);
    }
    EXPECT_TRUE(waitForReal([&] { return processesOf(program).empty(); }))
        << program << " did not end";
}

class InstalledSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        kalvero::test::coreApplication();
        prefix_ = fs::path(env("KALVERO_TEST_ROOT")) / "prefix";
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QString::fromStdString(env("KALVERO_CMAKE")),
                      {"--install", QString::fromStdString(env("KALVERO_BUILD_DIR")), "--prefix",
                       QString::fromStdString(prefix_.string())});
        installed_ = install.waitForFinished(300000) &&
                     install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
        installLog_ = install.readAll().toStdString();
    }

    void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

    static fs::path bin(const std::string& program) { return prefix_ / "bin" / program; }
    static fs::path share() { return prefix_ / "share"; }

    static inline fs::path prefix_;
    static inline bool installed_ = false;
    static inline std::string installLog_;
};

TEST_F(InstalledSuite, EachDesktopEntryStartsAnInstalledProgramWithAnInstalledIcon) {
    const std::vector<std::string> programs = {"kalvero-voziduv", "kalvero-q3", "kalvero-q2"};
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const auto entry = desktopEntry(share() / "applications" / (program + ".desktop"));
        ASSERT_TRUE(entry.count("Exec")) << "no desktop entry";
        const std::string exec = entry.at("Exec").substr(0, entry.at("Exec").find(' '));
        const fs::path target = bin(exec);
        EXPECT_TRUE(fs::is_regular_file(target)) << exec << " is not installed";
        EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_exec, fs::perms::none);
        EXPECT_TRUE(fs::is_regular_file(share() / "icons/hicolor/scalable/apps" /
                                        (entry.at("Icon") + ".svg")))
            << "no icon " << entry.at("Icon");
    }
    EXPECT_TRUE(fs::is_regular_file(bin("kalvero-devsim")));
}

TEST_F(InstalledSuite, ResourcesAndUdevRulesLieWhereTheInstalledProgramsLook) {
    // The programs look beside themselves: bin/../share/kalvero.
    const fs::path resources = share() / "kalvero";
    for (const char* file : {"Application.def", "devsim/default-devices.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(resources / file)) << file;
    }
    for (const char* folder : {"Profile", "Light", "Dark"}) {
        EXPECT_FALSE(fs::is_empty(resources / folder)) << folder;
    }
    const fs::path rules = prefix_ / "lib/udev/rules.d/60-kalvero.rules";
    ASSERT_TRUE(fs::is_regular_file(rules));
    EXPECT_EQ(readAll(rules),
              readAll(fs::path(env("KALVERO_SOURCE_DIR")) / "resources/udev/60-kalvero.rules"));
}

// The installed hub on the installed simulator and its devices file, found
// by nothing but their own places: a click on a newer keyboard's card starts
// the installed kalvero-q3, which connects that keyboard; a click on an older
// keyboard's card starts the installed kalvero-q2, which takes that one. The
// clicks go in through the window system at the cards' drawn places.
TEST_F(InstalledSuite, TheHubStartsTheInstalledProgramForEachCard) {
    devsim::ServerProcess simulator(bin("kalvero-devsim").string(),
                                    (share() / "kalvero/devsim/default-devices.txt").string());
    ASSERT_TRUE(simulator.running());

    const fs::path script = fs::path(env("KALVERO_TEST_ROOT")) / "input";
    fs::create_directories(script);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("KALVERO_RESOURCES");
    environment.remove("KALVERO_BIN_DIR");
    environment.insert("KALVERO_HID", QString::fromStdString("sim:" + simulator.socketPath()));
    environment.insert("QT_PLUGIN_PATH", QString::fromStdString(env("KALVERO_INPUT_PLUGINS")));
    environment.insert("QT_QPA_GENERIC_PLUGINS",
                       QString::fromStdString("kalvero-input-script:" + script.string()));
    QProcess hub;
    hub.setProcessEnvironment(environment);
    hub.setProcessChannelMode(QProcess::MergedChannels);
    hub.start(QString::fromStdString(bin("kalvero-voziduv").string()), {});
    ASSERT_TRUE(hub.waitForStarted(120000));

    // Clicks the card showing `text` until the program shows up; a hub still
    // busy with an earlier start takes no click, as for a user.
    const auto clickUntilStarted = [&](const std::string& text, const fs::path& program) {
        return waitForReal(
            [&] {
                if (!processesOf(program).empty()) {
                    return true;
                }
                std::ofstream(script / "commands", std::ios::app) << "click " << text << "\n";
                return waitForReal(
                    [&] {
                        return !processesOf(program).empty() || hub.state() != QProcess::Running;
                    },
                    20);
            },
            240);
    };
    EXPECT_TRUE(clickUntilStarted("Q3S keyboard", bin("kalvero-q3")))
        << hub.readAll().toStdString() << readAll(script / "replies");
    const fs::path infoFile = fs::path(*platform::Folders::sharedFolder()) / ".infoDevices" /
                              (".deviceInfo_" + std::to_string(kNewerKeyboard));
    EXPECT_TRUE(waitForReal([&] { return fs::exists(infoFile); }))
        << "kalvero-q3 did not connect the keyboard";

    EXPECT_TRUE(clickUntilStarted("TX1234AB", bin("kalvero-q2")))
        << hub.readAll().toStdString() << readAll(script / "replies");
    // Without a settings file of its own to be told the device in, the
    // older program connects the first of its devices: one of them is taken.
    const auto held = [&](std::int64_t location) {
        return test::heldByAnother(simulator.socketPath(), location);
    };
    EXPECT_TRUE(waitForReal([&] {
        return std::any_of(kOlderDevices.begin(), kOlderDevices.end(), held);
    })) << "kalvero-q2 took no device";

    endAll(bin("kalvero-q2"));
    endAll(bin("kalvero-q3"));
    hub.terminate();
    EXPECT_TRUE(hub.waitForFinished(120000));
}

}  // namespace
}  // namespace kalvero
