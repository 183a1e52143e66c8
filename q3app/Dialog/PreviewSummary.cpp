/*
 * Counts the Button keys of a keyboard once, sorting each into one of four level buckets, and
 * turns a bucket into a percentage on request.
 */
#include "q3app/Dialog/PreviewSummary.h"

#include <cmath>

#include "CommonSource/Device/KeyboardEntryQ3.h"

namespace kalvero {

int PreviewSummary::ApcCounts::percent(int level) const {
    if (total == 0 || level < 0 || level >= 4) {
        return 0;
    }
    // The cast avoids integer division. 1 key of 8 is 12.5 and gives 13; three equal thirds give
    // 33 each, so shares need not add up to 100.
    return static_cast<int>(std::round(static_cast<double>(levels[level]) / total * 100.0));
}

PreviewSummary::ApcCounts PreviewSummary::apcCounts(const KeyboardEntryQ3& keyboard) {
    ApcCounts counts;
    for (const KeytopEntryQ3& key : keyboard.keytopList) {
        if (key.type != KeytopEntryType::Button) {
            continue;
        }
        ++counts.total;
        ApcLevel level = keyboard.apcLevel;
        if (keyboard.apcFunction == FunctionItem::Separate1) {
            level = key.apcLevel[0];
        } else if (keyboard.apcFunction == FunctionItem::Separate2) {
            level = key.apcLevel[1];
        }
        switch (level) {
            case ApcLevel::Level1:
                ++counts.levels[0];
                break;
            case ApcLevel::Level2:
                ++counts.levels[1];
                break;
            case ApcLevel::Level3:
                ++counts.levels[2];
                break;
            case ApcLevel::Level4:
                ++counts.levels[3];
                break;
            // A key at another level stays in the total, which lowers the shares of the four
            // levels.
            default:
                break;
        }
    }
    return counts;
}

}  // namespace kalvero
