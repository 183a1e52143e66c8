// Each program under a flood of oversized notifications of a name it
// observes, on a private session bus: it keeps answering calls during and
// after the flood and stays up. (How fast it answers is scripts/bus-flood's
// to measure, outside this suite.)
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <memory>
#include <string>

#include "support/ProgramLaunch.h"

namespace kalvero {
namespace {

struct FloodCase {
    const char* name;
    const char* programVariable;
    const char* busName;
    const char* notification;
};

class NotificationFlood : public ::testing::TestWithParam<FloodCase> {
  protected:
    static std::unique_ptr<QProcess> probe(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QString::fromStdString(test::env("KALVERO_IPC_PROBE")), arguments);
        EXPECT_TRUE(process->waitForStarted(60000));
        return process;
    }

    // One call to the program; whether it answered.
    static bool answers(const char* busName) {
        const auto ping = probe({"ping", busName});
        return ping->waitForFinished(180000) && ping->exitStatus() == QProcess::NormalExit &&
               ping->exitCode() == 0;
    }
};

TEST_P(NotificationFlood, TheProgramKeepsAnsweringCallsAndStaysUp) {
    const FloodCase& c = GetParam();
    const auto server = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
    ASSERT_TRUE(server->running());
    auto program = test::launchProgram(test::env(c.programVariable), server->socketPath(),
                                       test::env("KALVERO_RESOURCES"));
    // On the bus once it answers.
    ASSERT_TRUE(test::waitForReal([&] { return answers(c.busName); }))
        << program->readAll().toStdString();

    auto flood = probe({"flood", c.notification, "4"});
    int answeredDuring = 0;
    while (!flood->waitForFinished(0)) {
        ASSERT_TRUE(answers(c.busName));
        ++answeredDuring;
    }
    EXPECT_EQ(flood->exitCode(), 0);
    EXPECT_GT(answeredDuring, 0);
    EXPECT_TRUE(answers(c.busName));
    EXPECT_EQ(program->state(), QProcess::Running);

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    const std::string output = program->readAll().toStdString();
    EXPECT_EQ(program->exitCode(), 0) << output;
    EXPECT_NE(output.find("Dropped an oversized"), std::string::npos) << output;
}

std::string caseName(const ::testing::TestParamInfo<FloodCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, NotificationFlood,
    ::testing::Values(
        FloodCase{"Q3", "KALVERO_Q3_BIN", "com.danovik.KalveroQ3", "ChangeSettingQ3Notification"},
        FloodCase{"Hub", "KALVERO_HUB_BIN", "com.danovik.KalveroVoziduv",
                  "ChangeDeviceNameNotification"},
        FloodCase{"Q2", "KALVERO_Q2_BIN", "com.danovik.KalveroQ2", "AppLaunchNotification"}),
    caseName);

}  // namespace
}  // namespace kalvero
