#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kalvero::platform {

// The open panel: one existing file from a folder, of the given extensions.
// Tests install a chooser in place of the dialog.
class FilePanel {
  public:
    struct Request {
        QWidget* parent = nullptr;
        std::string directory;
        std::vector<std::string> extensions;  // without the dot
    };
    using Chooser = std::function<std::optional<std::string>(const Request& request)>;

    // The chosen file's path; none when the user cancelled.
    static std::optional<std::string> openFile(const Request& request);
    // Answers openFile() instead of the dialog; an empty chooser restores it.
    static void setChooser(Chooser chooser);
};

}  // namespace kalvero::platform
