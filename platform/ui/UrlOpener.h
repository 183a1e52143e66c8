#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace kalvero::platform {

// Opens web addresses in the user's browser. Only an http or https address is
// opened: the addresses come from the text tables, and nothing else in them
// may start a program. Tests replace the browser with a hook.
class UrlOpener {
  public:
    using Hook = std::function<void(const QUrl& url)>;

    UrlOpener() = delete;

    // Opens `address` when it is a valid http or https address; false (and
    // nothing opened) otherwise.
    static bool openWebAddress(const QString& address);
    // Installs a hook that receives the addresses instead of the browser; an
    // empty one restores the browser.
    static void setHookForTesting(Hook hook);
};

}  // namespace kalvero::platform
