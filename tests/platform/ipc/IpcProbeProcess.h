#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <string>

namespace kalvero::test {

// The probe program (kalvero-ipc-probe) run as a second process.
class IpcProbeProcess {
  public:
    // Posts a notification from the probe; true when it exited with 0.
    static bool post(const QStringList& arguments) {
        QProcess probe;
        probe.start(program(), QStringList{"post"} + arguments);
        // The sanitizer build of the probe can take many seconds to start
        // on a busy machine.
        return probe.waitForFinished(120000) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    }

    // Posts `count` oversized notifications from one probe, long texts and
    // many keys by turns; true when the bus took them all.
    static bool flood(const QString& name, int count) {
        QProcess probe;
        probe.start(program(), {"flood", name, QString::number(count)});
        return probe.waitForFinished(600000) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    }

    // Starts a probe that claims `bundleIdentifier` and keeps it until release().
    explicit IpcProbeProcess(const std::string& bundleIdentifier) {
        process_.start(program(), {"hold", QString::fromStdString(bundleIdentifier)});
        // The probe may log other lines (no session bus) before its answer.
        if (!process_.waitForStarted(10000)) {
            return;
        }
        while (claim_.empty() && (process_.canReadLine() || process_.waitForReadyRead(10000))) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("claim: ")) {
                claim_ = line.mid(7).toStdString();
            }
        }
    }
    ~IpcProbeProcess() { release(); }

    // What the probe's claim gave: "First", "AlreadyRunning" or "Failed".
    const std::string& claim() const { return claim_; }

    void release() {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            process_.waitForFinished(10000);
        }
    }

  private:
    static QString program() { return QString::fromLocal8Bit(std::getenv("KALVERO_IPC_PROBE")); }

    QProcess process_;
    std::string claim_;
};

}  // namespace kalvero::test
