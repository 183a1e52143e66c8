/*
 * Encodes, edits and cleans up keyboard macros held as 16-bit event words in a fixed-length array.
 * The helpers translate between words and kinds, and the editing methods find the end of the macro
 * at the first zero word, so events must stay packed at the front. Whole-macro passes read this
 * object and append to an empty copy, leaving the original unchanged. normalizeEvent() ties them
 * together: it adds missing releases in a larger working copy, shortens and merges there, then
 * copies the result back into the original length.
 */
#include "CommonSource/Utility/MacroParam.h"

#include <algorithm>

#include "CommonSource/Utility/KeyMap.h"

namespace kalvero {

namespace {

constexpr std::uint16_t kDelayPrefix = 0xA000;
constexpr std::uint16_t kSecondsUnit = 0x0400;
constexpr std::uint16_t kFifteenMs = 0xA00F;
constexpr std::int64_t kMaxDelaySeconds = 30;
// Room for a 48-event recording with every key still held: each gets a
// release and a delay behind it.
constexpr int kWorkingSlots = 100;

std::uint16_t prefixOf(MacroEventType type) {
    switch (type) {
        case MacroEventType::down:
            return 0x0000;
        case MacroEventType::up:
            return 0x2000;
        case MacroEventType::delay:
            return kDelayPrefix;
        case MacroEventType::mediadown:
            return 0xC000;
        case MacroEventType::mediaup:
            return 0xD000;
        case MacroEventType::none:
            break;
    }
    // Reads back as `none` in eventTypeOf(), so the round trip holds for this kind too.
    return 0xF000;
}

bool isPress(MacroEventType type) {
    return type == MacroEventType::down || type == MacroEventType::mediadown;
}

bool isRelease(MacroEventType type) {
    return type == MacroEventType::up || type == MacroEventType::mediaup;
}

bool isKeyEvent(MacroEventType type) {
    return isPress(type) || isRelease(type);
}

MacroEventType releaseOf(MacroEventType press) {
    return press == MacroEventType::down ? MacroEventType::up : MacroEventType::mediaup;
}

MacroEventType pressOf(MacroEventType release) {
    return release == MacroEventType::up ? MacroEventType::down : MacroEventType::mediadown;
}

// Bits 11-10 of a delay word: 00 milliseconds, anything else seconds.
bool isSeconds(std::uint16_t word) {
    return (word & 0x0C00) != 0;
}

std::int64_t delayMilliseconds(std::uint16_t word) {
    // The low ten bits are the time: 0xA00F is 15 ms, and 0xA402 is 2 seconds, returned as 2000.
    const std::int64_t value = word & 0x3FF;
    return isSeconds(word) ? value * 1000 : value;
}

}  // namespace

MacroEventType MacroParam::eventTypeOf(std::uint16_t word) {
    switch (word >> 12) {
        case 0x0:
            return MacroEventType::down;
        case 0x2:
            return MacroEventType::up;
        case 0xA:
            return MacroEventType::delay;
        case 0xC:
            return MacroEventType::mediadown;
        case 0xD:
            return MacroEventType::mediaup;
        default:
            return MacroEventType::none;
    }
}

std::uint16_t MacroParam::keyUsageOf(std::uint16_t word) {
    const MacroEventType type = eventTypeOf(word);
    const std::uint16_t data = word & 0x0FFF;
    if (type == MacroEventType::down || type == MacroEventType::up) {
        return data;
    }
    if (type == MacroEventType::mediadown || type == MacroEventType::mediaup) {
        // A media release has 0xD in its top bits, but both kinds report 0xC here. 0xC0CD and
        // 0xD0CD thus give the same usage 0xC0CD, which is what lets the matching code pair them,
        // and no plain key usage can equal it.
        return data | 0xC000;
    }
    return 0;
}

std::uint16_t MacroParam::delayWord(MacroEventDelayUnit unit, std::uint16_t time) {
    // Cutting to ten bits keeps the time out of the unit bits, and the cap for seconds comes after
    // it: 45 seconds become 0xA41E, which is 30.
    const std::uint16_t value = time & 0x3FF;
    if (unit == MacroEventDelayUnit::ms) {
        return kDelayPrefix | value;
    }
    return kDelayPrefix | kSecondsUnit |
           static_cast<std::uint16_t>(std::min<std::int64_t>(value, kMaxDelaySeconds));
}

bool MacroParam::isEqualMacro(const MacroParam& other) const {
    return name == other.name && macroArray == other.macroArray && nextMacro == other.nextMacro;
}

int MacroParam::getEventRecordsCount() const {
    // Words behind the first zero are not counted, even if they are set; without any zero the
    // count is the full length.
    const auto end = std::find(macroArray.begin(), macroArray.end(), 0);
    return static_cast<int>(end - macroArray.begin());
}

std::string MacroParam::getEventText(int eventIndex) const {
    if (!inArray(eventIndex) || macroArray[eventIndex] == 0) {
        return "";
    }
    const std::uint16_t word = macroArray[eventIndex];
    const MacroEventType type = eventTypeOf(word);
    if (isPress(type)) {
        return KeyMap::usage2text(keyUsageOf(word)) + " down";
    }
    if (isRelease(type)) {
        return KeyMap::usage2text(keyUsageOf(word)) + " up";
    }
    if (type == MacroEventType::delay) {
        // Delays in seconds are shown in milliseconds too, so 0xA402 reads "2000 ms".
        return std::to_string(delayMilliseconds(word)) + " ms";
    }
    return "";
}

std::uint16_t MacroParam::getEventKeyUsage(int eventIndex) const {
    return inArray(eventIndex) ? keyUsageOf(macroArray[eventIndex]) : 0;
}

MacroEventDelayUnit MacroParam::getEvnetDelayTimeUnit(int eventIndex) const {
    if (inArray(eventIndex) && eventTypeOf(macroArray[eventIndex]) == MacroEventType::delay &&
        isSeconds(macroArray[eventIndex])) {
        return MacroEventDelayUnit::sec;
    }
    // Also the answer for an index outside the array or a word that is no delay, so it does not
    // prove that a delay is there.
    return MacroEventDelayUnit::ms;
}

std::uint16_t MacroParam::getEventDelayData(int eventIndex) const {
    if (inArray(eventIndex) && eventTypeOf(macroArray[eventIndex]) == MacroEventType::delay) {
        // The unit bits stay in the result: 0xA402 gives 0x402, not 2. Mask with 0x3FF to get the
        // time alone.
        return macroArray[eventIndex] & 0x0FFF;
    }
    return 0;
}

void MacroParam::setDelayEvent(int eventIndex, MacroEventDelayUnit unit, std::uint16_t time) {
    if (inArray(eventIndex)) {
        // Replaces whatever word stands there, including a key event, whose partner then remains
        // alone.
        macroArray[eventIndex] = delayWord(unit, time);
    }
}

void MacroParam::appendWord(std::uint16_t word) {
    const auto slot = std::find(macroArray.begin(), macroArray.end(), 0);
    if (slot != macroArray.end()) {
        *slot = word;
    }
}

void MacroParam::addEvent(MacroEventType type, std::uint16_t eventData, MacroEventDelayUnit unit) {
    if (type == MacroEventType::delay) {
        // The count is the index of the first free word. In a full macro it equals the length,
        // which setDelayEvent() rejects, so nothing is overwritten.
        setDelayEvent(getEventRecordsCount(), unit, eventData);
    } else if (type != MacroEventType::none) {
        // The mask removes the 0xC000 that keyUsageOf() puts on media usages, and the prefix then
        // sets the kind. A press of usage 0 would be a zero word and adds no event.
        appendWord(static_cast<std::uint16_t>((eventData & 0x0FFF) | prefixOf(type)));
    }
}

void MacroParam::insertEvent(MacroEventType type, std::uint16_t eventData, int insertIndex) {
    if (insertIndex < 0 || static_cast<std::size_t>(insertIndex) > macroArray.size() ||
        macroArray.empty()) {
        return;
    }
    // A delay's data goes in as raw low bits, unit included, and does not pass through
    // delayWord(). The index should be no higher than the event count, because zero words left in
    // front would end the macro for every method that counts.
    macroArray.insert(macroArray.begin() + insertIndex,
                      static_cast<std::uint16_t>((eventData & 0x0FFF) | prefixOf(type)));
    // Restores the length. In a full array this drops the last event, and an insertion at the very
    // end drops the new word itself.
    macroArray.pop_back();
}

void MacroParam::removeEvent(int eventIndex) {
    if (inArray(eventIndex)) {
        macroArray.erase(macroArray.begin() + eventIndex);
        macroArray.push_back(0);
    }
}

void MacroParam::deleteKeyUpAndDownEvent(int eventIndex) {
    if (!inArray(eventIndex) || macroArray[eventIndex] == 0) {
        return;
    }
    const std::uint16_t word = macroArray[eventIndex];
    const MacroEventType type = eventTypeOf(word);
    const std::uint16_t usage = keyUsageOf(word);
    const auto matches = [&](int k, MacroEventType wanted) {
        return eventTypeOf(macroArray[k]) == wanted && keyUsageOf(macroArray[k]) == usage;
    };
    // The release is taken out first because it lies behind the press, so eventIndex still points
    // at the press afterwards. Delays between the two remain.
    if (isPress(type)) {
        const int count = getEventRecordsCount();
        for (int k = eventIndex; k < count; ++k) {
            if (matches(k, releaseOf(type))) {
                removeEvent(k);
                break;
            }
        }
        removeEvent(eventIndex);
    } else if (isRelease(type)) {
        // Removing this word shifts only those behind it, so the backward search for the nearest
        // matching press keeps valid indexes.
        removeEvent(eventIndex);
        for (int k = eventIndex - 1; k >= 0; --k) {
            if (matches(k, pressOf(type))) {
                removeEvent(k);
                break;
            }
        }
    }
}

// Keeps the name, next macro, capacity and array length; only the words are cleared.
MacroParam MacroParam::emptyClone() const {
    MacroParam result = clone();
    std::fill(result.macroArray.begin(), result.macroArray.end(), 0);
    return result;
}

// Keeps a key event only if its neighbour among the events of the same key is the opposite one:
// the next for a press, the previous for a release. The words 0x0004, 0x0004, 0x2004 become
// 0x0004, 0x2004, since the first press is followed by another press. All tests read the original
// words, so dropping one event does not affect the verdict on another. Words of unknown kind are
// left out.
MacroParam MacroParam::repairKeyUpAndDownEvent() const {
    MacroParam result = emptyClone();
    const int count = getEventRecordsCount();
    for (int i = 0; i < count; ++i) {
        const std::uint16_t word = macroArray[i];
        const MacroEventType type = eventTypeOf(word);
        const std::uint16_t usage = keyUsageOf(word);
        const auto partnerIs = [&](int k, MacroEventType wanted) {
            return eventTypeOf(macroArray[k]) == wanted;
        };
        const auto sameKey = [&](int k) {
            return isKeyEvent(eventTypeOf(macroArray[k])) && keyUsageOf(macroArray[k]) == usage;
        };
        if (isPress(type)) {
            int k = i + 1;
            while (k < count && !sameKey(k)) {
                ++k;
            }
            if (k < count && partnerIs(k, releaseOf(type))) {
                result.appendWord(word);
            }
        } else if (isRelease(type)) {
            int k = i - 1;
            while (k >= 0 && !sameKey(k)) {
                --k;
            }
            if (k >= 0 && partnerIs(k, pressOf(type))) {
                result.appendWord(word);
            }
        } else if (type == MacroEventType::delay) {
            const MacroEventDelayUnit unit =
                isSeconds(word) ? MacroEventDelayUnit::sec : MacroEventDelayUnit::ms;
            // Encoding the delay again caps seconds at 30 and brings the unit bits to the form
            // delayWord() writes.
            result.appendWord(delayWord(unit, word & 0x3FF));
        }
    }
    return result;
}

MacroParam MacroParam::mergeDelayTime(MacroEventDelayType delayType) const {
    MacroParam result = emptyClone();
    std::int64_t pending = 0;
    // Writes the collected pause as seconds plus a millisecond rest, as one word holds one unit.
    // Recorded delays of 600 and 700 ms make 1300, written as 0xA401 and 0xA12C. A pause of 45500
    // ms is cut to 30 seconds and 500 ms. With nothing pending no word is written, which is how
    // `nodelay` removes pauses.
    const auto flush = [&]() {
        if (pending >= 1000) {
            result.appendWord(
                delayWord(MacroEventDelayUnit::sec,
                          static_cast<std::uint16_t>(std::min(pending / 1000, kMaxDelaySeconds))));
        }
        if (pending % 1000 != 0) {
            result.appendWord(
                delayWord(MacroEventDelayUnit::ms, static_cast<std::uint16_t>(pending % 1000)));
        }
        pending = 0;
    };
    const int count = getEventRecordsCount();
    for (int i = 0; i < count; ++i) {
        const std::uint16_t word = macroArray[i];
        const MacroEventType type = eventTypeOf(word);
        if (type == MacroEventType::delay) {
            if (delayType == MacroEventDelayType::asrecorded) {
                pending += delayMilliseconds(word);
            } else if (delayType == MacroEventDelayType::fixed) {
                // Assigned, not added, so a run of several delays still gives a single 15 ms.
                pending = 15;
            }
            continue;
        }
        // The pause has to be written before the event that ends it, or it would move behind that
        // key.
        flush();
        if (isKeyEvent(type)) {
            result.appendWord(word);
        }
    }
    flush();
    return result;
}

bool MacroParam::dropUnreleasedPresses() {
    bool dropped = false;
    // Going backwards, a removal shifts only presses already checked. The count is read again for
    // each press because it shrinks with every removal.
    for (int i = getEventRecordsCount() - 1; i >= 0; --i) {
        const MacroEventType type = eventTypeOf(macroArray[i]);
        if (!isPress(type)) {
            continue;
        }
        const std::uint16_t usage = keyUsageOf(macroArray[i]);
        const int count = getEventRecordsCount();
        bool released = false;
        for (int k = i + 1; k < count && !released; ++k) {
            released =
                eventTypeOf(macroArray[k]) == releaseOf(type) && keyUsageOf(macroArray[k]) == usage;
        }
        if (!released) {
            removeEvent(i);
            dropped = true;
        }
    }
    return dropped;
}

// Works in three stages: release held keys, shorten to maxEventCount by dropping whole key
// strokes, then copy back and tidy the end. With `nodelay` and room for 4 events, A down, A up, B
// down, B up, C down first gains C up, making 6. The B pair is then dropped, leaving A down, A up,
// C down, C up.
MacroParam MacroParam::normalizeEvent(MacroEventDelayType delayType) const {
    MacroParam work = clone();
    work.maxEventCount = kWorkingSlots;
    work.macroArray.assign(kWorkingSlots, 0);
    const int count = std::min(getEventRecordsCount(), kWorkingSlots);
    std::copy_n(macroArray.begin(), count, work.macroArray.begin());

    // Held keys are released at the end, the last pressed first.
    int boundary = count;
    for (int i = 0; i < count; ++i) {
        const MacroEventType type = eventTypeOf(work.macroArray[i]);
        if (!isPress(type)) {
            continue;
        }
        const std::uint16_t usage = keyUsageOf(work.macroArray[i]);
        bool released = false;
        for (int k = i + 1; k < count && !released; ++k) {
            released = eventTypeOf(work.macroArray[k]) == releaseOf(type) &&
                       keyUsageOf(work.macroArray[k]) == usage;
        }
        if (!released) {
            // Every insertion uses the same index and pushes earlier ones back, so the key pressed
            // last is released first. The delay goes in second and ends up before its release.
            // Presses 0x0004, 0x0005 gain 0xA00F, 0x2005, 0xA00F, 0x2004.
            work.insertEvent(releaseOf(type), usage, boundary);
            if (delayType != MacroEventDelayType::nodelay) {
                work.insertEvent(MacroEventType::delay, kFifteenMs, boundary);
            }
        }
    }

    // Too long: drop recorded key strokes, latest first, keeping the added releases.
    while (work.getEventRecordsCount() > maxEventCount) {
        int release = boundary - 1;
        while (release >= 0 && !isRelease(eventTypeOf(work.macroArray[release]))) {
            --release;
        }
        // No recorded release is left before the boundary, so no further stroke can be dropped;
        // the copy below cuts the rest.
        if (release < 0) {
            break;
        }
        const int before = work.getEventRecordsCount();
        work.deleteKeyUpAndDownEvent(release);
        work = work.mergeDelayTime(delayType);
        // The boundary follows the number of events lost through both the deletion and the merge,
        // so that the next search still ends before the added releases.
        boundary -= before - work.getEventRecordsCount();
    }
    work = work.mergeDelayTime(delayType);

    MacroParam result = clone();
    std::fill(result.macroArray.begin(), result.macroArray.end(), 0);
    // Limits the copy to the capacity, the original array length and the working slots; a negative
    // capacity counts as 0.
    const std::int64_t kept =
        std::min<std::int64_t>({std::max<std::int64_t>(maxEventCount, 0),
                                static_cast<std::int64_t>(macroArray.size()), kWorkingSlots});
    std::copy_n(work.macroArray.begin(), kept, result.macroArray.begin());
    // A release lost above (the working copy overflowing, or the cut) must not
    // leave its key held down on the keyboard: its press goes too.
    if (result.dropUnreleasedPresses()) {
        // Taking out a press can leave two delays side by side, so they are merged again.
        result = result.mergeDelayTime(delayType);
    }
    // A loop, because one merged pause can take two words, seconds and milliseconds.
    for (int last = result.getEventRecordsCount() - 1;
         last >= 0 && eventTypeOf(result.macroArray[last]) == MacroEventType::delay; --last) {
        result.removeEvent(last);
    }
    return result;
}

}  // namespace kalvero
