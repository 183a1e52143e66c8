// kalvero-pictures <resource folder>: renders the keyboard pictures from the
// layouts into <resource folder>/KeyBoardDWG.
// kalvero-pictures --older-keyboards <folder>: draws the older keyboards'
// body, key-top and thumbnail pictures into <folder>/<model number>/, which
// kalvero-resgen packs into their definitions.
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "resources/pictures/OlderKeyboardPictures.h"
#include "resources/pictures/PictureSet.h"

int main(int argc, char** argv) {
    const bool older = argc == 3 && std::strcmp(argv[1], "--older-keyboards") == 0;
    if (argc != 2 && !older) {
        std::fprintf(stderr,
                     "usage: kalvero-pictures <resource folder>\n"
                     "       kalvero-pictures --older-keyboards <folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);  // fonts for the legends
    std::string error;
    const bool drawn = older ? kalvero::pictures::OlderKeyboardPictures::render(argv[2], error)
                             : kalvero::pictures::PictureSet::render(argv[1], error);
    if (!drawn) {
        std::fprintf(stderr, "kalvero-pictures: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
