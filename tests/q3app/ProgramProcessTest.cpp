#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "support/OddFile.h"
#include "support/ProgramLaunch.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kQ4 = 0x01100000;

using test::env;
using test::waitForReal;

// kalvero-q3 as users start it, on kalvero-devsim's keyboards.
class ProgramProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(shared());
        server = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
        ASSERT_TRUE(server->running());
    }

    std::unique_ptr<QProcess> launch(const std::string& resources = env("KALVERO_RESOURCES")) {
        return test::launchProgram(env("KALVERO_Q3_BIN"), server->socketPath(), resources);
    }

    static std::string shared() { return *platform::Folders::sharedFolder(); }
    static std::string infoFile() {
        return shared() + "/.infoDevices/.deviceInfo_" + std::to_string(kQ4);
    }

    std::unique_ptr<devsim::ServerProcess> server;
};

TEST_F(ProgramProcessTest, ConnectsOnTheSimulatorAndSigtermSavesAndEnds) {
    auto program = launch();
    ASSERT_TRUE(waitForReal([] { return fs::exists(infoFile()); }))
        << program->readAll().toStdString();

    // A second copy ends at once and leaves the running one's files alone.
    auto second = launch();
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(fs::exists(infoFile()));
    EXPECT_FALSE(fs::exists(shared() + "/Application.KVSW.ini"));

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
    EXPECT_TRUE(fs::exists(shared() + "/Application.KVSW.ini"));
    EXPECT_FALSE(fs::exists(shared() + "/.infoDevices"));
}

// Named pipes nobody writes to, in place of the settings files, the pictures
// and a definition, are passed over: the program starts, connects and ends
// on SIGTERM as always, its settings file written where the pipe was.
TEST_F(ProgramProcessTest, NamedPipesInPlaceOfItsFilesDoNotHoldTheStart) {
    std::vector<std::unique_ptr<test::OddFile>> pipes;
    for (const char* name :
         {"Common.ini", "Application.KVSW.ini", "AppBackgroundImage.png", "PanelImage.png"}) {
        pipes.push_back(
            std::make_unique<test::OddFile>(test::OddKind::Fifo, shared() + "/" + name));
    }
    for (const char* name : {"/TX99.key", "/KM99.mou"}) {
        pipes.push_back(std::make_unique<test::OddFile>(
            test::OddKind::Fifo, platform::Folders::computerSharedFolder() + name));
    }
    auto program = launch();
    ASSERT_TRUE(waitForReal([] { return fs::exists(infoFile()); }))
        << program->readAll().toStdString();
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
    EXPECT_TRUE(fs::is_regular_file(shared() + "/Application.KVSW.ini"));
}

TEST_F(ProgramProcessTest, WithoutTheDefaultsFileItEndsWithoutAWindow) {
    auto program = launch(test::resourcesWithoutDefaults());
    test::expectEndsNamingMissingDefaults(*program);
    EXPECT_FALSE(fs::exists(shared() + "/.infoDevices"));
}

}  // namespace
}  // namespace kalvero
