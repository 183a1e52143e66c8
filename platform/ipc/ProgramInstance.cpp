/*
 * Lets one instance of a program run at a time, using a locked file and a name on the session bus.
 * claim() takes the file lock first and then the name; either is enough to be first, and either
 * being taken by another means the program already runs. isRunning() makes the same two checks
 * without claiming anything, and release() gives back whatever is held.
 */
#include "platform/ipc/ProgramInstance.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStandardPaths>
#include <cerrno>

#include "platform/ipc/SessionBus.h"

namespace kalvero::platform {
namespace {

// Open-file-description locks: tied to our descriptor rather than to the
// process, so a check through another descriptor of this process neither
// releases nor ignores the lock.
struct flock wholeFileLock(short type) {
    // Zeroed, start and length cover the whole file however long it is, and the process id is 0 as
    // these locks require.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// Opened without waiting: the runtime folder is the user's, and a pipe
// there must not stop a program from starting.
bool lockHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A file that is absent or cannot be opened counts as not locked.
        return false;
    }
    struct flock lock = wholeFileLock(F_WRLCK);
    // The query asks whether a write lock could be set. The kernel writes F_UNLCK into l_type if
    // so, otherwise it describes the lock in the way.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

QDBusConnectionInterface* busInterface() {
    return SessionBus::available() ? QDBusConnection::sessionBus().interface() : nullptr;
}

}  // namespace

ProgramInstance::ProgramInstance(std::string bundleIdentifier)
    : bundleIdentifier_(std::move(bundleIdentifier)) {}

ProgramInstance::~ProgramInstance() {
    release();
}

std::string ProgramInstance::lockFilePath(const std::string& bundleIdentifier) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.toStdString() + "/" + bundleIdentifier + ".lock";
}

bool ProgramInstance::isRunning(const std::string& bundleIdentifier) {
    if (QDBusConnectionInterface* bus = busInterface()) {
        if (bus->isServiceRegistered(QString::fromStdString(bundleIdentifier))) {
            return true;
        }
    }
    // Also reached when the bus does not know the name, since an instance started without a bus
    // holds only the file lock.
    return lockHeld(lockFilePath(bundleIdentifier));
}

ProgramInstance::Claim ProgramInstance::claim() {
    // A repeated claim must stop here: opening the file again makes a new description, whose lock
    // would conflict with our own and report AlreadyRunning.
    if (lockFd_ >= 0 || ownsName_) {
        return Claim::First;
    }
    bool anyWay = false;
    const std::string path = lockFilePath(bundleIdentifier_);
    // The file may already exist from an earlier run and is not removed on release; the lock
    // counts, not the file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct flock lock = wholeFileLock(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            // Only these codes mean that another holds the lock. After any other failure the bus
            // name decides alone.
            const bool busy = errno == EAGAIN || errno == EACCES;
            ::close(fd);
            if (busy) {
                return Claim::AlreadyRunning;
            }
        } else {
            lockFd_ = fd;
            anyWay = true;
        }
    }
    if (QDBusConnectionInterface* bus = busInterface()) {
        // Without queueing the answer is final at once, and without replacement a later instance
        // cannot take the name from us.
        const auto reply = bus->registerService(QString::fromStdString(bundleIdentifier_),
                                                QDBusConnectionInterface::DontQueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            ownsName_ = true;
            anyWay = true;
        } else if (reply.isValid() &&
                   reply.value() == QDBusConnectionInterface::ServiceNotRegistered) {
            // Gives back the file lock taken above, so a refused claim holds nothing.
            release();
            return Claim::AlreadyRunning;
        }
    }
    // Failed means that neither the lock nor the name could be had and nobody was found to hold
    // them.
    return anyWay ? Claim::First : Claim::Failed;
}

void ProgramInstance::release() {
    if (ownsName_) {
        if (QDBusConnectionInterface* bus = busInterface()) {
            bus->unregisterService(QString::fromStdString(bundleIdentifier_));
        }
        ownsName_ = false;
    }
    // Closing the descriptor drops the lock. Resetting both fields makes a second release(), such
    // as the destructor's, do nothing and allows a new claim().
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

}  // namespace kalvero::platform
