/*
 * Passes strictly parsed web addresses to the desktop's handler, or to a hook when one is set.
 */
#include "platform/ui/UrlOpener.h"

#include <QDesktopServices>
#include <utility>

namespace kalvero::platform {

namespace {

UrlOpener::Hook& hook() {
    static UrlOpener::Hook installed;
    return installed;
}

}  // namespace

bool UrlOpener::openWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // QUrl lower-cases the scheme, so HTTPS passes too; file: addresses return false before the
    // hook is asked.
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        return false;
    }
    if (hook()) {
        hook()(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setHookForTesting(Hook installed) {
    hook() = std::move(installed);
}

}  // namespace kalvero::platform
