#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layers/LayerCheck.h"

namespace kalvero::test {
namespace {

namespace fs = std::filesystem;

// The layers of the tree, bottom-up, as the libraries link them: each folder
// is one library, and a folder may include its own headers and those of the
// libraries it links (directly or through them). Only the UI libraries may
// use Qt's GUI modules.
//
// The key vocabulary's members that depend on the connected keyboard
// (KeyMap::functionItems, keyButtonName, usage2text) are defined in
// CommonSource/Utility and read the keyboard through ConnectedDevice, an
// interface Utility owns whose reader the device model installs; so Utility
// and Controls include nothing of CommonSource/Device. AppParam::device and
// setDevice stay declared with AppParam and defined by the device model: their
// callers use IDeviceEntry, so they include CommonSource/Device and link its
// library, which this table lets only the folders above it do.
const std::vector<Layer>& treeLayers() {
    static const std::vector<Layer> layers = {
        {"platform/core", {}},
        {"platform/files", {"platform/core"}},
        {"platform/hid", {"platform/core"}},
        {"platform/ipc", {"platform/core"}},
        {"platform/ui", {"platform/core", "platform/files"}, true},
        {"resources/keyboards", {}},
        {"CommonSource/Utility", {"platform/core"}},
        {"CommonSource/XML", {"CommonSource/Utility", "platform/files"}},
        {"CommonSource/Device", {"CommonSource/XML", "platform/hid", "platform/ipc"}},
        {"CommonSource/Utility/UiParts", {"CommonSource/Utility", "platform/ui"}, true},
        {"CommonSource/Controls", {"CommonSource/Utility/UiParts"}, true},
        {"CommonSource/ImageSelect", {"CommonSource/Controls"}, true},
        {"CommonSource/VersionInfo", {"CommonSource/Controls"}, true},
        // Build-time tools that draw the pictures and pack the definitions.
        {"resources/definitions", {"resources/keyboards", "CommonSource/XML"}},
        {"resources/pictures", {"resources/definitions"}, true},
        {"resources/images", {}, true},
        {"devsim", {"platform/hid", "resources/keyboards"}},
        {"devsim/app", {"devsim"}},
        // KALVERO Q3 Software; its panels call the window through the one
        // interface it implements.
        {"q3app/KeyboardView", {"CommonSource/Controls", "CommonSource/Device"}, true},
        {"q3app/Dialog", {"q3app/KeyboardView", "CommonSource/ImageSelect"}, true},
        {"q3app/FunctionPanel", {"q3app/Dialog", "q3app/IMainViewControllerQ3.h"}, true},
        {"q3app", {"q3app/FunctionPanel"}, true},
        // The hub.
        {"hub", {"CommonSource/ImageSelect", "CommonSource/Device"}, true},
        {"hub/app", {"hub"}, true},
        // KALVERO Q2 Software, on the shared classes.
        {"q2app/Utility", {"CommonSource/Utility"}},
        {"q2app/Device", {"q2app/Utility", "CommonSource/Device"}},
        {"q2app/XML", {"q2app/Device"}},
        {"q2app/Device/UiParts", {"q2app/Device", "CommonSource/Controls"}, true},
        {"q2app/Controls", {"q2app/Utility", "CommonSource/Controls"}, true},
        {"q2app/KeyboardView", {"q2app/Device", "CommonSource/Controls"}, true},
        {"q2app/Dialog", {"q2app/Controls", "q2app/XML", "q2app/Device/UiParts"}, true},
        {"q2app/FunctionTab", {"q2app/Dialog", "q2app/KeyboardView"}, true},
        {"q2app/MainWindow", {"q2app/FunctionTab", "CommonSource/VersionInfo"}, true},
    };
    return layers;
}

std::string describe(const std::vector<LayerViolation>& violations) {
    std::string text;
    for (const LayerViolation& v : violations) {
        text += v.file + ":" + std::to_string(v.line) + ": #include " + v.include + ": " +
                v.reason + "\n";
    }
    return text;
}

fs::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? fs::path(value) : fs::path();
}

TEST(Layers, EveryIncludeOfTheTreeKeepsToItsLayer) {
    const fs::path root = fromEnvironment("KALVERO_SOURCE_DIR");
    const fs::path qt = fromEnvironment("KALVERO_QT_HEADERS");
    ASSERT_TRUE(fs::is_directory(root / "CommonSource")) << root;
    ASSERT_TRUE(fs::is_directory(qt / "QtWidgets")) << qt;
    const LayerCheck check(treeLayers(), {"tests", "bench"}, qt);
    const std::vector<LayerViolation> violations = check.check(root);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

// The check on a small tree of its own: what it must refuse, however the
// include is spelt, and what it must let through.
TEST(Layers, TheCheckRefusesWhatCrossesALayer) {
    const fs::path root = fs::path(testing::TempDir()) / "layer-tree";
    fs::remove_all(root);
    const auto write = [&root](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text << "\n";
    };
    write("qt/QtGui/QImage", "");
    write("qt/QtCore/QString", "");
    write("low/Low.h", "");
    write("mid/Mid.h", "#include \"low/Low.h\"");  // through its own layer
    write("top/Hook.h", "");
    write("top/Window.h", "");

    const struct {
        const char* file;
        const char* text;
        bool refused;
    } cases[] = {
        {"mid/Own.cpp", "#include \"Mid.h\"", false},
        {"mid/Up.cpp", "#include \"top/Window.h\"", true},
        {"mid/Relative.cpp", "#include \"../top/Window.h\"", true},
        {"mid/Angled.cpp", "#include <top/Window.h>", true},
        {"mid/Spaced.cpp", "  #  include \"top/Window.h\"", true},
        {"mid/Hook.cpp", "#include \"top/Hook.h\"", false},
        {"side/Side.cpp", "#include \"low/Low.h\"", true},  // a folder without a layer
        {"upper/Through.cpp", "#include \"low/Low.h\"", false},
        {"low/Image.cpp", "#include <QImage>", true},
        {"low/Module.cpp", "#include <QtGui/QImage>", true},
        {"low/Text.cpp", "#include <QString>", false},
        {"mid/Image.cpp", "#include <QImage>", false},
        {"tests/AnyTest.cpp", "#include \"top/Window.h\"", false},
    };
    const std::vector<Layer> layers = {
        {"low", {}},
        {"mid", {"low", "top/Hook.h"}, true},
        {"top", {"mid"}, true},
        {"upper", {"mid"}},
    };
    for (const auto& c : cases) {
        write(c.file, c.text);
        const LayerCheck check(layers, {"tests"}, root / "qt");
        const std::vector<LayerViolation> violations = check.check(root);
        EXPECT_EQ(violations.size(), c.refused ? 1U : 0U) << c.file << "\n" << describe(violations);
        fs::remove(root / c.file);
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace kalvero::test
