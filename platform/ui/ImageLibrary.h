#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>

namespace kalvero::platform {

// Pictures read from files by name. A name whose stem ends in "@2x" holds a
// picture drawn at twice the point size; it is loaded with device pixel ratio 2
// so that it paints at its point size.
class ImageLibrary {
  public:
    // No picture anyone would choose comes near this size; the decoder's own
    // limit on the decoded picture is of the same order.
    static constexpr std::uint64_t kMaxPictureSize = 128U * 1024U * 1024U;

    // The picture of the file at `path`; none when it is missing or unreadable.
    static std::optional<QImage> load(const std::string& path);

    // The picture decoded from the bytes of the file at `path`, which is read
    // as a file from outside (platform::OutsideFile: a regular file of at most
    // kMaxPictureSize bytes, opened without waiting); none when the file is
    // refused or holds no picture of a positive size.
    static std::optional<QImage> readPicture(const std::string& path);

    // The picture `name` from the theme folder "Light" or "Dark" of the
    // application's resources; none without resources or file. A name
    // without "@2x" finds the "@2x" file when no plain one exists.
    static std::optional<QImage> themed(const std::string& name, bool dark);

    // `name` with "@2x" before its extension ("a.png" → "a@2x.png"); empty
    // when the name has it already.
    static std::string doubledName(const std::string& name);

    // Device pixel ratio that a file name stands for: 2 for "…@2x.ext", else 1.
    static double pixelRatioOfName(const std::string& name);
};

}  // namespace kalvero::platform
