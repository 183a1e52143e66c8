/*
 * Parses the embedded sources on first use and keeps the results for the rest of the run, so the
 * pointers handed out by the lookups stay valid. Layouts are kept in two lists, shared ones and
 * those tied to a family, and a lookup for a family tries its own list before the shared one. The
 * searches are linear and return the first match, or null.
 */
#include "resources/keyboards/LayoutCatalog.h"

#include <cstdio>
#include <cstdlib>

#include "resources/keyboards/EmbeddedSources.h"

namespace kalvero::layouts {
namespace {

// The sources are part of the build; one that does not parse is a build error
// that the resource tests catch, so a broken one aborts with its reason.
[[noreturn]] void brokenSource(const char* what, const std::string& error) {
    std::fprintf(stderr, "built-in keyboard source %s: %s\n", what, error.c_str());
    std::abort();
}

// Every built-in layout, the shared ones (false) or the families' own (true).
std::vector<KeyboardLayout> parsedLayouts(bool ofAFamily) {
    std::vector<KeyboardLayout> list;
    for (const EmbeddedSource& source : embeddedLayouts()) {
        std::string error;
        // Both kinds are parsed on either call, so a broken source aborts no matter which list is
        // asked for first.
        auto layout = KeyboardLayout::parse(source.text, error);
        if (!layout) {
            brokenSource(source.name, error);
        }
        // With false this keeps layouts without a family, with true those that name one.
        if (layout->family().empty() != ofAFamily) {
            list.push_back(std::move(*layout));
        }
    }
    return list;
}

}  // namespace

const std::vector<KeyboardLayout>& LayoutCatalog::layouts() {
    static const std::vector<KeyboardLayout> shared = parsedLayouts(false);
    return shared;
}

const std::vector<KeyboardLayout>& LayoutCatalog::familyLayouts() {
    static const std::vector<KeyboardLayout> own = parsedLayouts(true);
    return own;
}

const KeyboardLayout* LayoutCatalog::layoutFor(const KeyboardFamily& family, char letter) {
    // Must come first: a shared layout may exist for a letter this family is not built in, and the
    // fallback below would return it.
    if (family.layoutLetters.find(letter) == std::string::npos) {
        return nullptr;
    }
    for (const KeyboardLayout& layout : familyLayouts()) {
        if (layout.family() == family.code && layout.letter() == letter) {
            return &layout;
        }
    }
    return forLetter(letter);
}

const std::vector<KeyboardFamily>& LayoutCatalog::families() {
    static const std::vector<KeyboardFamily> all = [] {
        std::string error;
        auto list = KeyboardFamily::parseList(embeddedFamilies(), error);
        if (!list) {
            brokenSource("families.txt", error);
        }
        return std::move(*list);
    }();
    return all;
}

const KeyboardLayout* LayoutCatalog::forLetter(char letter) {
    for (const KeyboardLayout& layout : layouts()) {
        if (layout.letter() == letter) {
            return &layout;
        }
    }
    return nullptr;
}

const KeyboardFamily* LayoutCatalog::family(std::string_view code) {
    for (const KeyboardFamily& f : families()) {
        if (f.code == code) {
            return &f;
        }
    }
    return nullptr;
}

const KeyboardFamily* LayoutCatalog::familyOfModel(std::string_view model) {
    // The third character is read below, so shorter texts are turned away here.
    if (model.size() < 3) {
        return nullptr;
    }
    const std::string_view series = model.substr(0, 2);
    if (series == "Q3") {
        // "Q3SA" gives "Q3S", while "Q35A" gives "Q30". The result is still null if the family
        // list lacks that code.
        return family(model[2] == 'S' ? "Q3S" : "Q30");
    }
    if (series == "Q4") {
        return family("Q40");
    }
    if (series == "W1") {
        return family("W10");
    }
    if (series == "Y1") {
        return family("Y10");
    }
    return nullptr;
}

}  // namespace kalvero::layouts
