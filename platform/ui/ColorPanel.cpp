#include "platform/ui/ColorPanel.h"

#include "platform/ui/QtColorPanel.h"

namespace kalvero::platform {
namespace {

ColorPanel::Factory& installedFactory() {
    static ColorPanel::Factory factory;
    return factory;
}

}  // namespace

std::unique_ptr<ColorPanel> ColorPanel::create() {
    if (const Factory& factory = installedFactory()) {
        return factory();
    }
    return std::make_unique<QtColorPanel>();
}

void ColorPanel::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

}  // namespace kalvero::platform
