#pragma once

#include <QByteArray>
#include <QImage>

#include "support/ProgramDisplay.h"

namespace kalvero::test {

// The whole screen of `display` as its server shows it (imagemagick's
// import); null when it could not be read.
inline QImage screenPicture(const ProgramDisplay& display) {
    return QImage::fromData(
        QByteArray::fromStdString(display.runTool("import", {"-window", "root", "png:-"})), "PNG");
}

}  // namespace kalvero::test
