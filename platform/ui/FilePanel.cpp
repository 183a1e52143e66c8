#include "platform/ui/FilePanel.h"

#include "platform/ui/QtFilePanel.h"

namespace kalvero::platform {
namespace {

FilePanel::Factory& installedFactory() {
    static FilePanel::Factory factory;
    return factory;
}

}  // namespace

std::unique_ptr<FilePanel> FilePanel::create() {
    if (const Factory& factory = installedFactory()) {
        return factory();
    }
    return std::make_unique<QtFilePanel>();
}

void FilePanel::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

}  // namespace kalvero::platform
