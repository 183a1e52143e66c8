/*
 * Hands out file panels through one replaceable factory, falling back to the Qt panel.
 */
#include "platform/ui/FilePanel.h"

#include "platform/ui/QtFilePanel.h"

namespace kalvero::platform {
namespace {

FilePanel::Factory& installedFilePanelFactory() {
    // Built on first use, so setFactory() works even during another file's static initialisation.
    static FilePanel::Factory factory;
    return factory;
}

}  // namespace

std::unique_ptr<FilePanel> FilePanel::create() {
    if (const Factory& factory = installedFilePanelFactory()) {
        return factory();
    }
    return std::make_unique<QtFilePanel>();
}

void FilePanel::setFactory(Factory factory) {
    installedFilePanelFactory() = std::move(factory);
}

}  // namespace kalvero::platform
