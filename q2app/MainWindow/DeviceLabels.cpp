/*
 * Builds the header's label texts; a missing version or number leaves its fields unset, and the
 * model name needs the version.
 */
#include "q2app/MainWindow/DeviceLabels.h"

#include "CommonSource/Controls/Theme.h"

namespace kalvero::q2 {

DeviceLabels::DeviceLabels(const std::string& name, const std::optional<std::string>& number,
                           const std::optional<std::string>& version, bool mouse) {
    if (version) {
        const QString upper = QString::fromStdString(*version).toUpper();
        modelName = QString::fromStdString(name) + QStringLiteral("  ") + upper;
        firmware = Theme::localized("FirmwareVersion") + QStringLiteral("  ") + upper;
    }
    if (number) {
        QString shown = QString::fromStdString(*number);
        if (mouse) {
            // For a mouse, "12345601" becomes "KV123456 Rev 01"; six characters or fewer leave
            // nothing after "Rev".
            shown = QStringLiteral("KV") + shown.left(6) + QStringLiteral(" Rev ") + shown.mid(6);
        }
        modelNumber = Theme::localized("ModelNumber") + QStringLiteral(" ") + shown;
    }
}

}  // namespace kalvero::q2
