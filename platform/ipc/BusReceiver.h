#pragma once

#include <QDBusMessage>
#include <QObject>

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
    DistributedNotificationCenter& center_;
    bool listening_ = false;
};

}  // namespace kalvero::platform
