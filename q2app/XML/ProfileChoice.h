#pragma once

#include <map>

namespace kalvero::q2 {

// The parts a user chose in a profile load dialog; a part the map lacks is not chosen.
class ProfileChoice {
  public:
    ProfileChoice() = delete;

    template <typename Entry>
    static bool chosen(const std::map<Entry, bool>& enableFunction, Entry entry) {
        const auto found = enableFunction.find(entry);
        return found != enableFunction.end() && found->second;
    }
};

}  // namespace kalvero::q2
