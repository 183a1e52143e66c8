#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace kalvero::platform {

// An open or save panel. The programs get theirs from create(); tests install
// a factory that answers, cancels or closes panels as a script says, so no test
// ever waits for a person at a file dialog.
class FilePanel {
  public:
    enum class Kind { OpenFile, OpenFolder, Save };

    struct Request {
        Kind kind = Kind::OpenFile;
        QString title;
        // Folder the panel starts in; a file path starts there with that file
        // selected.
        QString directory;
        // The proposed name of a save panel.
        QString fileName;
        // Filters in QFileDialog's form, e.g. "Images (*.png *.jpg)"; empty
        // shows every file.
        QStringList nameFilters;
        // A save panel adds this extension (without the dot) to a name without one.
        QString defaultSuffix;
    };

    struct Result {
        // False when the user cancelled or the panel was closed from outside.
        bool confirmed = false;
        // The chosen path; may be empty even when confirmed.
        QString path;
    };

    using Factory = std::function<std::unique_ptr<FilePanel>()>;

    virtual ~FilePanel() = default;

    // Runs the panel application-modal over `parent` (may be none) and returns
    // what the user chose. Main thread only.
    virtual Result run(QWidget* parent, const Request& request) = 0;
    // Whether the panel is up.
    virtual bool isVisible() const = 0;
    // Takes a running panel off screen; its run() returns as cancelled.
    virtual void close() = 0;

    // A new panel from the installed factory, else one on QFileDialog.
    static std::unique_ptr<FilePanel> create();
    // Installs the factory behind create(); an empty one restores QFileDialog.
    static void setFactory(Factory factory);
};

}  // namespace kalvero::platform
