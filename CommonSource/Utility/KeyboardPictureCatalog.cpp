/*
 * Builds the list of keyboard picture names and the resource path each one leads to. The model
 * table is walked in order, every colour is expanded into four or six parts, and each part is
 * redirected to the picture really drawn before its path is composed. The name keeps the requested
 * colour and language while the other fields describe the drawn picture, so several names can
 * share one path. The finished list is built once and then shared.
 */
#include "CommonSource/Utility/KeyboardPictureCatalog.h"

#include <map>

namespace kalvero {
namespace {

using Part = KeyboardPicture::Part;

// A series and layout with the colours that have every part (six: body,
// panel, keytops in English and Japanese) and those without English keytops.
struct Model {
    std::string series;
    std::string layout;
    std::vector<std::string> sixParts;
    std::vector<std::string> fourParts;
};

const std::vector<Model>& models() {
    // The order here is the order of the catalog. Within a model all six-part colours come before
    // the four-part ones, so moving a colour between the lists also moves its names.
    static const std::vector<Model> list = {
        {"WIN", "FULL", {"BLACK", "GRAY2", "WHITE", "IVORY"}, {}},
        {"WIN", "10KL", {"BLACK", "GRAY2", "WHITE"}, {"IVORY"}},
        {"MAC", "FULL", {"BLACK", "GRAY2", "WHITE"}, {}},
        {"MAC", "10KL", {"BLACK", "GRAY2", "WHITE"}, {}},
        {"SP2", "FULL", {}, {"BLACK", "GRAY2", "WHITE"}},
        {"SP2", "10KL", {}, {"BLACK", "GRAY2", "WHITE"}},
        {"Q3S", "FULL", {"BLACK", "GRAY2", "WHITE"}, {}},
        {"Q3S", "10KL", {"BLACK", "GRAY2", "WHITE"}, {}},
        {"W1", "10KL", {"BLACK", "WHITE"}, {"IVORY"}},
        {"Y1", "10KL", {"BLACK", "WHITE"}, {}},
        {"Q4_WIN", "FULL", {"BLACK", "WHITE"}, {"IVORY", "BLUEGRAY", "BROWN"}},
        {"Q4_WIN", "10KL", {"BLACK", "WHITE"}, {"BLUEGRAY", "BROWN"}},
    };
    return list;
}

std::string folderWord(const std::string& token) {
    static const std::map<std::string, std::string> words = {
        {"WIN", "Win"},          {"MAC", "Mac"},     {"SP2", "SP2"},
        {"Q3S", "Q3S"},          {"W1", "W1"},       {"Y1", "Y1"},
        {"Q4_WIN", "Q4_Win"},    {"BLACK", "Black"}, {"GRAY2", "Gray2"},
        {"WHITE", "White"},      {"IVORY", "Ivory"}, {"BROWN", "Brown"},
        {"BLUEGRAY", "BlueGray"}};
    // at() throws std::out_of_range for a token missing from the map, so a new series or colour in
    // models() needs its folder word here as well.
    return words.at(token);
}

std::string pathOf(const KeyboardPicture& p) {
    const std::string folder = "KeyBoardDWG/" + folderWord(p.series) + "/" +
                               (p.layout == "FULL" ? "FULL" : "TKL") + "-Key Keyboard [" +
                               folderWord(p.colour) + "]/";
    switch (p.part) {
        case Part::Body:
            return folder + "Body(192dpi).png";
        case Part::Panel:
            return folder + "Panel(192dpi).png";
        case Part::Keytops:
            break;
    }
    // The colour appears in both the folder and the file name, so a redirected colour changes
    // both.
    return folder + "UpperLayer_" + folderWord(p.colour) + "_" + p.language + "_" +
           (p.legends ? "char" : "nochar") + "(192dpi).png";
}

// The picture a name shows: the Mac series draws gray cases and keytops as
// black ones, the Y1 has one set of keytops for both languages, and the
// ivory full-size Windows keyboard has black keytops.
KeyboardPicture drawnAs(KeyboardPicture p) {
    // KEYBOARD_MAC_FULL_GRAY2_BODY therefore leads to "KeyBoardDWG/Mac/FULL-Key Keyboard
    // [Black]/Body(192dpi).png".
    if (p.series == "MAC" && p.colour == "GRAY2") {
        p.colour = "BLACK";
    }
    if (p.part == Part::Keytops) {
        if (p.series == "Y1") {
            p.language = "EN";
        }
        if (p.series == "WIN" && p.layout == "FULL" && p.colour == "IVORY") {
            p.colour = "BLACK";
        }
    }
    // Composed last, because the path is derived from the fields replaced above.
    p.path = pathOf(p);
    return p;
}

void addColour(std::vector<KeyboardPicture>& list, const Model& model, const std::string& colour,
               bool english) {
    const std::string prefix = "KEYBOARD_" + model.series + "_" + model.layout + "_" + colour + "_";
    const auto add = [&](const std::string& suffix, Part part, const std::string& language,
                         bool legends) {
        // The values follow the member order of KeyboardPicture; the path stays empty until
        // drawnAs() fills it in.
        KeyboardPicture p{prefix + suffix, {},   model.series, model.layout,
                          colour,          part, language,     legends};
        list.push_back(drawnAs(std::move(p)));
    };
    add("BODY", Part::Body, {}, false);
    add("PANEL", Part::Panel, {}, false);
    // Each literal is copied into a std::string so that the comparison and the + below work on
    // text, not on pointers.
    for (const std::string language : {"EN", "JP"}) {
        if (language == "EN" && !english) {
            continue;
        }
        add(language + "_CAPS", Part::Keytops, language, true);
        add(language + "_NOCH", Part::Keytops, language, false);
    }
}

std::vector<KeyboardPicture> buildPictures() {
    std::vector<KeyboardPicture> list;
    for (const Model& model : models()) {
        for (const std::string& colour : model.sixParts) {
            addColour(list, model, colour, true);
        }
        for (const std::string& colour : model.fourParts) {
            addColour(list, model, colour, false);
        }
    }
    return list;
}

}  // namespace

const std::vector<KeyboardPicture>& KeyboardPictureCatalog::pictures() {
    // Built on the first call; the reference stays valid afterwards because the list is static.
    static const std::vector<KeyboardPicture> pictures = buildPictures();
    return pictures;
}

}  // namespace kalvero
