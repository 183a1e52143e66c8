#include "CommonSource/XML/MouseProfile.h"

namespace kalvero {

std::string MouseProfile::description() const {
    std::string text = DeviceProfile::description();
    describe(text, "mouseImage", mouseImage);
    describe(text, "buttonList", std::to_string(buttonList.size()));
    return text;
}

}  // namespace kalvero
