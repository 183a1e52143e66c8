/*
 * Tells Wayland from other window systems by Qt's platform name prefix.
 */
#include "platform/ui/DisplaySystem.h"

#include <QGuiApplication>

namespace kalvero::platform {

bool DisplaySystem::isWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace kalvero::platform
