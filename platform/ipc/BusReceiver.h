#pragma once

#include <QDBusMessage>
#include <QObject>
#include <set>
#include <string>
#include <utility>

namespace kalvero::platform {

class DistributedNotificationCenter;

// Takes the notification signals off the session bus. It lives on the thread
// that made it (the main thread), where the bus delivers the signals.
class BusReceiver : public QObject {
    Q_OBJECT

  public:
    explicit BusReceiver(DistributedNotificationCenter& center);
    ~BusReceiver() override;

    // False when the bus would not route the signal to us.
    bool isListening() const { return listening_; }

  public slots:
    void posted(const QDBusMessage& message);

  private:
    // Logs a dropped notification, once per sender and name.
    void reportOversized(const std::string& sender, const std::string& name);

    DistributedNotificationCenter& center_;
    bool listening_ = false;
    std::set<std::pair<std::string, std::string>> reported_;
};

}  // namespace kalvero::platform
