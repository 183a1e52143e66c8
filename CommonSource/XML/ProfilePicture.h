#pragma once

#include <optional>
#include <string>

namespace kalvero {

// A picture member of a definition archive. Below the UI pictures stay the
// archive's encoded bytes, checked to be a picture the programs decode.
class ProfilePicture {
  public:
    ProfilePicture() = delete;

    // The member's bytes when they are a PNG or JPEG picture; none when the
    // member is missing, empty or something else.
    static std::optional<std::string> load(const std::string& archive, const std::string& member,
                                           bool ignoreCap);
};

}  // namespace kalvero
