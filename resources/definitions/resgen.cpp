// Build-time tool: packs the authored definitions into the files the programs
// read. Usage: kalvero-resgen <output folder> <Application.def.xml>
//                              <older keyboard pictures folder>
//                              <mouse pictures folder> [<name>.mou.xml ...]
// Each older keyboard's definition Profile/<model>.key holds the pictures of
// <older keyboard pictures folder>/<model>/; each mouse definition source
// becomes Profile/<name>.mou, holding every picture of the mouse pictures
// folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "resources/definitions/DefinitionDocument.h"
#include "resources/definitions/OlderKeyboardDocument.h"
#include "resources/definitions/ResourcePacker.h"
#include "resources/keyboards/LayoutCatalog.h"

namespace {

// A valid one-pixel transparent PNG: the pictures inside a newer keyboard's
// definition are only checked for presence; the pictures that program shows
// are separate.
const unsigned char kPlaceholderPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00, 0x01, 0x7A, 0x5E, 0xAB, 0x3F,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return static_cast<bool>(in) || in.eof();
}

int fail(const std::string& why) {
    std::fprintf(stderr, "kalvero-resgen: %s\n", why.c_str());
    return 1;
}

// Every PNG file of a pictures folder by its name.
std::string readPictures(const std::string& folder, std::map<std::string, std::string>& pictures) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".png") {
            std::string bytes;
            if (!readFile(entry.path().string(), bytes) || bytes.empty()) {
                return "cannot read " + entry.path().string();
            }
            pictures[entry.path().filename().string()] = std::move(bytes);
        }
    }
    return ec ? "cannot list " + folder + ": " + ec.message() : std::string();
}

// A mouse definition: its document is the member "Profile.xml", beside the
// mouse pictures.
std::string packMouse(const std::string& out, const std::string& source,
                      const std::map<std::string, std::string>& pictures) {
    std::string document;
    if (!readFile(source, document) || document.empty()) {
        return "cannot read " + source;
    }
    const std::string name = std::filesystem::path(source).stem().string();  // "<name>.mou"
    return kalvero::resgen::ResourcePacker::pack(out + "/Profile/" + name,
                                                 {{"Profile.xml", document}}, pictures);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kalvero;
    if (argc < 5) {
        return fail(
            "usage: kalvero-resgen <output folder> <Application.def.xml> <older keyboard "
            "pictures folder> <mouse pictures folder> [<name>.mou.xml ...]");
    }
    const std::string out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out + "/Profile", ec);
    if (ec) {
        return fail("cannot make " + out + "/Profile: " + ec.message());
    }
    const std::string png(reinterpret_cast<const char*>(kPlaceholderPng), sizeof kPlaceholderPng);
    const std::map<std::string, std::string> pictures = {
        {"keyboard.png", png}, {"keytop.png", png}, {"body.png", png}};
    for (const auto& family : layouts::LayoutCatalog::families()) {
        for (const char letter : family.layoutLetters) {
            const layouts::KeyboardLayout* found =
                layouts::LayoutCatalog::layoutFor(family, letter);
            if (found == nullptr) {
                return fail("family " + family.code + ": no layout " + std::string(1, letter));
            }
            const layouts::KeyboardLayout& layout = *found;
            const std::string path =
                out + "/Profile/" + resgen::DefinitionDocument::fileName(family, layout);
            const std::string error = resgen::ResourcePacker::pack(
                path, {{"profile.xml", resgen::DefinitionDocument::build(family, layout)}},
                pictures);
            if (!error.empty()) {
                return fail(error);
            }
        }
    }
    // The older program's keyboards (member "Profile.xml"), each with the
    // pictures drawn for it.
    for (const auto& model : resgen::OlderKeyboardDocument::models()) {
        const layouts::KeyboardLayout* layout =
            layouts::LayoutCatalog::forLetter(model.layoutLetter);
        if (layout == nullptr) {
            return fail("no layout " + std::string(1, model.layoutLetter));
        }
        std::map<std::string, std::string> keyboardPictures;
        const std::string folder = std::string(argv[3]) + "/" + model.modelNumber;
        if (const std::string error = readPictures(folder, keyboardPictures); !error.empty()) {
            return fail(error);
        }
        for (const char* member : {resgen::OlderKeyboardDocument::kThumbnailMember,
                                   resgen::OlderKeyboardDocument::kKeytopMember,
                                   resgen::OlderKeyboardDocument::kBodyMember}) {
            if (keyboardPictures.count(member) == 0) {
                return fail("no " + folder + "/" + member);
            }
        }
        const std::string error = resgen::ResourcePacker::pack(
            out + "/Profile/" + resgen::OlderKeyboardDocument::fileName(model),
            {{"Profile.xml", resgen::OlderKeyboardDocument::build(model, *layout)}},
            keyboardPictures);
        if (!error.empty()) {
            return fail(error);
        }
    }
    std::map<std::string, std::string> mousePictures;
    if (const std::string error = readPictures(argv[4], mousePictures); !error.empty()) {
        return fail(error);
    }
    for (int i = 5; i < argc; ++i) {
        if (const std::string error = packMouse(out, argv[i], mousePictures); !error.empty()) {
            return fail(error);
        }
    }
    std::string defaults;
    if (!readFile(argv[2], defaults) || defaults.empty()) {
        return fail(std::string("cannot read ") + argv[2]);
    }
    // The newer programs read it at the top, the older one under "Profile".
    for (const std::string& path : {out + "/Application.def", out + "/Profile/Application.def"}) {
        const std::string error =
            resgen::ResourcePacker::pack(path, {{"profile.xml", defaults}}, {});
        if (!error.empty()) {
            return fail(error);
        }
    }
    return 0;
}
