// kalvero-pictures <resource folder>: renders the keyboard pictures from the
// layouts into <resource folder>/KeyBoardDWG.
#include <QGuiApplication>

#include <cstdio>
#include <string>

#include "resources/pictures/PictureSet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kalvero-pictures <resource folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);  // fonts for the legends
    std::string error;
    if (!kalvero::pictures::PictureSet::render(argv[1], error)) {
        std::fprintf(stderr, "kalvero-pictures: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
