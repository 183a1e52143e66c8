/*
 * Hands out colour panels through one replaceable factory, falling back to the Qt panel.
 */
#include "platform/ui/ColorPanel.h"

#include "platform/ui/QtColorPanel.h"

namespace kalvero::platform {
namespace {

ColorPanel::Factory& installedColorPanelFactory() {
    // Built on first use, so setFactory() works even during another file's static initialisation.
    static ColorPanel::Factory factory;
    return factory;
}

}  // namespace

std::unique_ptr<ColorPanel> ColorPanel::create() {
    if (const Factory& factory = installedColorPanelFactory()) {
        return factory();
    }
    return std::make_unique<QtColorPanel>();
}

void ColorPanel::setFactory(Factory factory) {
    installedColorPanelFactory() = std::move(factory);
}

}  // namespace kalvero::platform
