#pragma once

#include <QString>
#include <optional>
#include <string>

namespace kalvero::q2 {

// The texts of a profile being saved: its name, which becomes a file name in
// the profile folder, and its comment, stored percent-encoded.
class ProfileSaveText {
  public:
    ProfileSaveText() = delete;

    static constexpr int kMaxCommentLength = 1024;

    // Spaces and tabs (any space separator) off both ends; line breaks stay.
    static QString trimmed(const QString& text);
    // A name that names a file inside the folder: none of ":" and "/", no
    // control character (NUL included), not "." or "..", not empty.
    static bool isSafeName(const QString& name);
    // User-perceived characters.
    static int graphemeCount(const QString& text);
    // Letters, marks and digits of any script and !*'();:@&=+$,/?#[]-._~ stay;
    // every other character becomes "%XX" per byte of its UTF-8 form.
    static std::string percentEncode(const QString& text);
    // The mouse's name prefix: the model number's first four characters, each
    // that is not an ASCII letter or digit written "0", padded with "0" to four.
    static std::string modelPrefix(const std::optional<std::string>& modelNumber);
};

}  // namespace kalvero::q2
