#pragma once

#include <string>

namespace kalvero {

// Names of the three pictures that make up a keyboard picture.
struct KeyboardImages {
    std::string keyBody;
    std::string keyPanel;
    std::string keyButton;
};

}  // namespace kalvero
