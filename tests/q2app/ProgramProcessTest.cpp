#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/ApplicationProfile.h"
#include "support/OddFile.h"
#include "support/ProgramLaunch.h"

namespace kalvero::q2 {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kKeyboard = 0x01400000;

using test::env;
using test::waitForReal;

// kalvero-q2 as users start it, on kalvero-devsim's older keyboard.
class ProgramProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(*platform::Folders::olderProgramFolder());
        server = test::startSimulator("keyboard-q2 TX1234AB 0x01400000 usb 12.10 product=0x0250\n");
        ASSERT_TRUE(server->running());
    }

    std::unique_ptr<QProcess> launch(const std::string& resources = env("KALVERO_RESOURCES")) {
        return test::launchProgram(env("KALVERO_Q2_BIN"), server->socketPath(), resources);
    }

    static std::string settingsFile() {
        return *platform::Folders::olderProgramFolder() + "/Application.ini";
    }

    bool isHeldByAnother() { return test::heldByAnother(server->socketPath(), kKeyboard); }

    std::unique_ptr<devsim::ServerProcess> server;
};

TEST_F(ProgramProcessTest, ConnectsTheOlderKeyboardAndSavesItOnSigterm) {
    auto program = launch();
    // Connected: the program holds the keyboard, so no one else can seize it.
    ASSERT_TRUE(waitForReal([&] { return isHeldByAnother(); })) << program->readAll().toStdString();

    // A second copy ends at once without writing the settings over the first's.
    auto second = launch();
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(fs::exists(settingsFile()));

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
    ASSERT_TRUE(fs::exists(settingsFile()));
    AppParam::resetForTesting();
    ASSERT_EQ(ApplicationProfile::load(), AppError::NoError);
    EXPECT_EQ(AppParam::selectDeviceLocation, kKeyboard);
    EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Keyboard);
}

// Named pipes nobody writes to, in place of the settings files and of
// definitions, are passed over: the program starts, connects and ends on
// SIGTERM as always, its settings file written where the pipe was.
TEST_F(ProgramProcessTest, NamedPipesInPlaceOfItsFilesDoNotHoldTheStart) {
    std::vector<std::unique_ptr<test::OddFile>> pipes;
    for (const std::string& path :
         {settingsFile(), *platform::Folders::sharedFolder() + "/Common.ini",
          platform::Folders::olderComputerFolder() + "/TX99.key",
          platform::Folders::olderComputerFolder() + "/KM99.mou"}) {
        pipes.push_back(std::make_unique<test::OddFile>(test::OddKind::Fifo, path));
    }
    auto program = launch();
    ASSERT_TRUE(waitForReal([&] { return isHeldByAnother(); })) << program->readAll().toStdString();
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
    EXPECT_TRUE(fs::is_regular_file(settingsFile()));
}

TEST_F(ProgramProcessTest, WithoutTheDefaultsFileItEndsWithoutAWindow) {
    auto program = launch(test::resourcesWithoutDefaults());
    test::expectEndsNamingMissingDefaults(*program);
    EXPECT_FALSE(fs::exists(settingsFile()));
}

}  // namespace
}  // namespace kalvero::q2
