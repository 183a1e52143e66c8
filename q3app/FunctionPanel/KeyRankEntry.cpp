/*
 * Turns the keyboard's stroke counters into a ranking. makeRanking() pairs each non-zero counter
 * with the key's names from two keymap pages, sorts the rows and numbers them. sameRanking()
 * compares two results in order.
 */
#include "q3app/FunctionPanel/KeyRankEntry.h"

#include <QLocale>
#include <algorithm>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/KeyMap.h"

namespace kalvero::q3 {

namespace {

constexpr int kCounterPage = 128;
constexpr int kCounterCount = 128;
constexpr std::uint16_t kFnCode = 0x1000;

struct LayerPages {
    int normal;
    int function;
};

// Page numbers of a surface's two layers in ROM. The default case also serves any surface not
// listed.
LayerPages pagesOf(KeymapSurface surface) {
    switch (surface) {
        case KeymapSurface::B_Surface:
            return {80, 88};
        case KeymapSurface::C_Surface:
            return {146, 154};
        case KeymapSurface::D_Surface:
            return {162, 170};
        default:
            return {64, 72};
    }
}

std::string labelOf(std::uint16_t code) {
    // Code 0 gives an empty name without asking KeyMap.
    return code == 0 ? std::string() : KeyMap::usage2text(code);
}

void numberRanks(std::vector<KeyRankEntry>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Needs rows already sorted by count, since only neighbours are compared. Counts 9, 9, 4
        // give 1, 1, 3: the third row differs from the second and takes its position, i + 1.
        rows[i].Rank = i > 0 && rows[i].Count == rows[i - 1].Count
                           ? rows[i - 1].Rank
                           : static_cast<std::int64_t>(i + 1);
    }
}

}  // namespace

bool KeyRankEntry::sameRow(const KeyRankEntry& other) const {
    return Rank == other.Rank && Count == other.Count && KeyName == other.KeyName &&
           KeyNameFn == other.KeyNameFn;
}

bool KeyRankEntry::sameRanking(const std::vector<KeyRankEntry>& a,
                               const std::vector<KeyRankEntry>& b) {
    // The form with both end iterators also returns false when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const KeyRankEntry& x, const KeyRankEntry& y) { return x.sameRow(y); });
}

std::string KeyRankEntry::countText(std::uint64_t count) {
    return QLocale().toString(static_cast<qulonglong>(count)).toStdString();
}

std::vector<KeyRankEntry> KeyRankEntry::makeRanking(const KeyboardEntryQ3& keyboard,
                                                    KeymapSurface surface, std::uint64_t& total) {
    const LayerPages pages = pagesOf(surface);
    std::vector<KeyRankEntry> rows;
    total = 0;
    for (const auto& keytop : keyboard.keytopList) {
        if (keytop.type != KeytopEntryType::Button || keytop.code < 1 ||
            keytop.code > kCounterCount) {
            continue;
        }
        // Codes start at 1 and memory slots at 0, so code 128 reads slot 127. The same index
        // serves the counter and both keymap pages.
        const int index = keytop.code - 1;
        const std::uint64_t count =
            keyboard.RefMemoryMapDWord(Q3_MemorySurface::RAM, kCounterPage, index);
        total += count;
        if (count == 0) {
            continue;
        }
        const std::uint16_t normal =
            keyboard.RefMemoryMapWord(Q3_MemorySurface::ROM, pages.normal, index);
        // A key that is Fn on the normal layer is named Fn on both, and its function-layer slot is
        // not read.
        const std::uint16_t function =
            normal == kFnCode
                ? kFnCode
                : keyboard.RefMemoryMapWord(Q3_MemorySurface::ROM, pages.function, index);
        KeyRankEntry row;
        row.Count = count;
        row.KeyName = labelOf(normal);
        row.KeyNameFn = labelOf(function);
        row.CountText = countText(count);
        rows.push_back(std::move(row));
    }
    // The stable sort is what keeps equal counts in key-list order.
    std::stable_sort(rows.begin(), rows.end(), [](const KeyRankEntry& a, const KeyRankEntry& b) {
        return a.Count > b.Count;
    });
    numberRanks(rows);
    return rows;
}

}  // namespace kalvero::q3
