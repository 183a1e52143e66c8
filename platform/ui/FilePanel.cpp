#include "platform/ui/FilePanel.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace kalvero::platform {

namespace {

FilePanel::Chooser& chooser() {
    static FilePanel::Chooser installed;
    return installed;
}

}  // namespace

std::optional<std::string> FilePanel::openFile(const Request& request) {
    if (chooser()) {
        return chooser()(request);
    }
    QStringList patterns;
    for (const std::string& extension : request.extensions) {
        patterns << QString::fromStdString("*." + extension);
    }
    const QString path = QFileDialog::getOpenFileName(
        request.parent, QString(), QString::fromStdString(request.directory),
        patterns.isEmpty() ? QString() : "(" + patterns.join(' ') + ")");
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

void FilePanel::setChooser(Chooser installed) {
    chooser() = std::move(installed);
}

}  // namespace kalvero::platform
