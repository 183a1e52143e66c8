#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "layers/BuildLayers.h"
#include "layers/LayerCheck.h"

namespace kalvero::test {
namespace {

namespace fs = std::filesystem;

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

// The layers as the configure wrote them (KALVERO_LAYERS): each folder is one
// library and may include its own headers and those of the libraries it links,
// directly or through them; only a library that links a Qt GUI module may use
// one. A header of a folder above is reached only through CALLS_UP.
BuildLayers treeLayers() {
    std::ifstream file(fromEnvironment("KALVERO_LAYERS"));
    return BuildLayers(file);
}

TEST(Layers, EveryIncludeOfTheTreeKeepsToItsLayer) {
    const fs::path root = fromEnvironment("KALVERO_SOURCE_DIR");
    const fs::path qt = fromEnvironment("KALVERO_QT_HEADERS");
    ASSERT_TRUE(fs::is_directory(root / "CommonSource")) << root;
    ASSERT_TRUE(fs::is_directory(qt / "QtWidgets")) << qt;
    const BuildLayers built = treeLayers();
    ASSERT_FALSE(built.empty()) << fromEnvironment("KALVERO_LAYERS");
    const LayerCheck check(built.layers(), {"tests", "bench"}, qt);
    const std::vector<LayerViolation> violations = check.check(root);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

// Libraries are defined bottom-up (KALVERO_FOLDERS, then each program's list
// of folders): one that links a library defined after it links a layer above
// its own, and the layers would no longer be an order.
TEST(Layers, NoLibraryLinksALibraryAboveIt) {
    const BuildLayers built = treeLayers();
    ASSERT_FALSE(built.empty()) << fromEnvironment("KALVERO_LAYERS");
    std::string links;
    for (const std::string& link : built.upwardLinks()) {
        links += link + "\n";
    }
    EXPECT_TRUE(links.empty()) << links;
}

// What the build's file gives: a folder's layer reaches the folders of what
// its targets link, a program's folder its own, and a link to a library
// defined later points up.
TEST(Layers, TheBuildsFileGivesLayersAndUpwardLinks) {
    std::istringstream text(
        "library\tkv_low\tlow\t0\t-\t-\n"
        "library\tkv_mid\tmid\t1\tkv_low,kv_top\ttop/Hook.h\n"
        "library\tkv_top\ttop\t1\tkv_mid\t-\n"
        "program\ttool\tlow/app\t0\tkv_low\t-\n");
    const BuildLayers built(text);
    std::map<std::string, Layer> layers;
    for (const Layer& layer : built.layers()) {
        layers[layer.folder] = layer;
    }
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers["mid"].below, (std::vector<std::string>{"low", "top", "top/Hook.h"}));
    EXPECT_TRUE(layers["mid"].qtGui);
    EXPECT_FALSE(layers["low"].qtGui);
    EXPECT_EQ(layers["low/app"].below, std::vector<std::string>{"low"});
    EXPECT_EQ(built.upwardLinks(),
              std::vector<std::string>{"kv_mid links kv_top, a library above it"});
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
