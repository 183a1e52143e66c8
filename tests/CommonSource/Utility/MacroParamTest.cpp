/*
 * Checks how MacroParam reads, edits and cleans up a macro, which is a fixed-length list of 16-bit
 * event words. Most tests write macros as short texts, where A+ is a press, A- a release and 15ms
 * a delay, and compare the result with words built from the same notation. They go from single
 * words, through inserting and deleting, to repairing, merging delays and normalising a recording.
 * The rule behind the later tests is that no key may be left pressed when a macro ends.
 */
#include <gtest/gtest.h>

#include "CommonSource/Utility/KeyMap.h"
#include "CommonSource/Utility/MacroParam.h"
#include "CommonSource/Utility/MacroWords.h"

namespace kalvero::test {
namespace {

using Type = MacroEventType;
using Unit = MacroEventDelayUnit;
using Delay = MacroEventDelayType;

// The top bits give the kind of event and the rest its data: 0x0004 presses usage 4 and 0x2004
// releases it. In a delay, 0x400 marks seconds and the low ten bits hold the amount, so 0xA405 is
// 5 s and 0xA7FF is 1023 s.
TEST(MacroParam, EventTextsAndFields) {
    MacroParam m = macro("", 6);
    m.macroArray = {0xA00F, 0xA405, 0xF000, 0x0004, 0x2004, 0xA7FF};
    EXPECT_EQ(m.getEventText(0), "15 ms");
    EXPECT_EQ(m.getEventText(1), "5000 ms");
    EXPECT_EQ(m.getEventText(2), "");
    EXPECT_EQ(m.getEventText(3), KeyMap::usage2text(4) + " down");
    EXPECT_EQ(m.getEventText(4), KeyMap::usage2text(4) + " up");
    // A seconds value read from the keyboard is shown in full.
    EXPECT_EQ(m.getEventText(5), "1023000 ms");
    // An index past the end or below zero gives an empty text instead of reading outside the list.
    EXPECT_EQ(m.getEventText(6), "");
    EXPECT_EQ(m.getEventText(-1), "");
    EXPECT_EQ(m.getEventRecordsCount(), 6);

    EXPECT_EQ(m.getEvnetDelayTimeUnit(1), Unit::sec);
    EXPECT_EQ(m.getEvnetDelayTimeUnit(0), Unit::ms);
    EXPECT_EQ(m.getEvnetDelayTimeUnit(3), Unit::ms);
    // The seconds flag is still part of this value, so it is 0x405 and not 5.
    EXPECT_EQ(m.getEventDelayData(1), 0x405);
    EXPECT_EQ(m.getEventDelayData(3), 0);
    EXPECT_EQ(m.getEventKeyUsage(3), 4);
    EXPECT_EQ(m.getEventKeyUsage(0), 0);
    EXPECT_EQ(m.getEventKeyUsage(40), 0);

    // Press and release of a consumer key report the same usage, which is what lets them be
    // matched as a pair.
    MacroParam media = macro("#+E9 #-E9");
    EXPECT_EQ(media.getEventKeyUsage(0), 0xC0E9);
    EXPECT_EQ(media.getEventKeyUsage(1), 0xC0E9);
}

TEST(MacroParam, DelayWordsAndAppending) {
    MacroParam m = macro("A+ A-", 4);
    // Seconds are limited to 30, so the word is 0xA000 + 0x400 + 0x1E.
    m.setDelayEvent(0, Unit::sec, 45);
    EXPECT_EQ(m.macroArray[0], 0xA41E);
    // Milliseconds keep their low ten bits: 1030 - 1024 = 6.
    m.setDelayEvent(1, Unit::ms, 1030);
    EXPECT_EQ(m.macroArray[1], 0xA006);
    m.setDelayEvent(4, Unit::ms, 5);  // outside: nothing
    m.addEvent(Type::mediadown, 0xC0E9, Unit::ms);
    // Adds nothing, so the delay that follows takes the last free word.
    m.addEvent(Type::none, 7, Unit::ms);
    m.addEvent(Type::delay, 2, Unit::sec);
    EXPECT_EQ(m.macroArray, (std::vector<std::uint16_t>{0xA41E, 0xA006, 0xC0E9, 0xA402}));
    // All four words are in use now, so further events are dropped and the list does not grow.
    const auto full = m.macroArray;
    m.addEvent(Type::delay, 5, Unit::ms);
    m.addEvent(Type::down, 4, Unit::ms);
    EXPECT_EQ(m.macroArray, full);
}

TEST(MacroParam, InsertKeepsTheLength) {
    MacroParam m = macro("", 48);
    for (int i = 0; i < 48; ++i) {
        // Distinct, non-zero values show where each word ends up after the shift.
        m.macroArray[i] = static_cast<std::uint16_t>(i + 1);
    }
    const auto before = m.macroArray;
    // Index 48 is one past the last word and changes nothing.
    m.insertEvent(Type::delay, 0x40F, 48);
    EXPECT_EQ(m.macroArray, before);
    m.insertEvent(Type::delay, 0x40F, 10);
    ASSERT_EQ(m.macroArray.size(), 48u);
    EXPECT_EQ(m.macroArray[10], 0xA40F);
    EXPECT_EQ(m.macroArray[11], 11);
    EXPECT_EQ(m.macroArray[47], 47);  // event 47 (word 48) lost
    // Unlike addEvent, inserting this kind does store a word, 0xF000 + 0x123.
    m.insertEvent(Type::none, 0x123, 0);
    EXPECT_EQ(m.macroArray[0], 0xF123);
}

struct EditCase {
    const char* before;
    int index;
    const char* after;
};

// A press looks forward for its release, and a release looks back for its press. In "A+ A- A+ B+
// A-", deleting event 4 also removes event 2 and leaves the first pair alone.
TEST(MacroParam, DeletesAPressWithItsRelease) {
    const EditCase cases[] = {
        {"A+ 15ms A-", 0, "15ms"},
        {"A+ B+ A- B-", 1, "A+ A-"},
        {"A+ 15ms", 0, "15ms"},             // no release: only the press
        {"A+ A- A+ B+ A-", 4, "A+ A- B+"},  // the nearest earlier press
        {"#+E9 A- #-E9", 2, "A-"},          // consumer keys pair by kind
        {"A+ 15ms A-", 1, "A+ 15ms A-"},    // delays stay
        {"A+ A-", 5, "A+ A-"},              // a zero word
    };
    for (const auto& c : cases) {
        MacroParam m = macro(c.before);
        m.deleteKeyUpAndDownEvent(c.index);
        EXPECT_EQ(events(m), words(c.after)) << c.before << " @" << c.index;
        EXPECT_EQ(m.macroArray.size(), 48u);
    }
}

struct TransformCase {
    const char* before;
    Delay type;
    const char* after;
};

// A release that comes before its press does not count as a pair, so "A- A+" ends empty. The delay
// type of these rows is not used.
TEST(MacroParam, RepairKeepsOnlyPairs) {
    const TransformCase cases[] = {
        {"A+ A+ A-", Delay::asrecorded, "A+ A-"},
        {"A- A+", Delay::asrecorded, ""},
        {"A+ 45s 2s A-", Delay::asrecorded, "A+ 30s 2s A-"},  // 45 s from a profile
        {"A+ 999ms B+ A-", Delay::asrecorded, "A+ 999ms A-"},
    };
    for (const auto& c : cases) {
        MacroParam m = macro(c.before);
        const MacroParam before = m;
        EXPECT_EQ(events(m.repairKeyUpAndDownEvent()), words(c.after)) << c.before;
        // The repair returns a new macro and must leave the one it was called on unchanged.
        EXPECT_TRUE(m.isEqualMacro(before));
    }
}

// A run of delays is added up and split again: 800 + 700 ms becomes 1 s and 500 ms. A sum too
// large is cut to 30 s and 999 ms, and zero delays vanish. Trailing delays stay here, while
// normalising removes them.
TEST(MacroParam, MergesRunsOfDelays) {
    const TransformCase cases[] = {
        {"800ms 700ms B+", Delay::asrecorded, "1s 500ms B+"},
        {"2s B+", Delay::asrecorded, "2s B+"},
        {"30s 999ms 30s B+", Delay::asrecorded, "30s 999ms B+"},
        {"0ms B+ 0ms", Delay::asrecorded, "B+"},
        {"2s 300ms B+", Delay::fixed, "15ms B+"},
        {"2s 300ms B+", Delay::nodelay, "B+"},
        {"A+ 5ms 5ms A- 1s", Delay::asrecorded, "A+ 10ms A- 1s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(events(macro(c.before).mergeDelayTime(c.type)), words(c.after)) << c.before;
    }
    MacroParam unknown = macro("A+ A-");
    // Replaces the release with a word of no known kind, which merging leaves out.
    unknown.macroArray[1] = 0xF004;
    EXPECT_EQ(events(unknown.mergeDelayTime(Delay::asrecorded)), words("A+"));
}

// Keys still held are released at the end, last pressed first, each after 15 ms unless delays are
// off. A trailing delay is dropped, but "#+E9 2s" keeps its 2 s because a release is added behind
// it.
TEST(MacroParam, NormalisesARecording) {
    const TransformCase cases[] = {
        {"A+ B+", Delay::asrecorded, "A+ B+ 15ms B- 15ms A-"},
        {"A+ B+", Delay::fixed, "A+ B+ 15ms B- 15ms A-"},
        {"A+ B+", Delay::nodelay, "A+ B+ B- A-"},
        {"A+ 20ms A- 300ms", Delay::asrecorded, "A+ 20ms A-"},
        {"A+ 20ms A- 300ms", Delay::fixed, "A+ 15ms A-"},
        {"A+ 20ms A+ A-", Delay::nodelay, "A+ A+ A-"},
        {"#+E9 2s", Delay::asrecorded, "#+E9 2s 15ms #-E9"},
    };
    for (const auto& c : cases) {
        MacroParam m = macro(c.before);
        m.name = "rec";
        m.nextMacro = 3;
        const MacroParam result = m.normalizeEvent(c.type);
        EXPECT_EQ(events(result), words(c.after)) << c.before;
        EXPECT_EQ(result.name, "rec");
        EXPECT_EQ(result.nextMacro, 3);
        EXPECT_EQ(result.macroArray.size(), 48u);
    }
}

// Every press is followed by its release: a key left held would stay down
// on the keyboard after the macro played.
void expectEveryPressReleased(const MacroParam& m) {
    const int n = m.getEventRecordsCount();
    for (int i = 0; i < n; ++i) {
        const auto type = MacroParam::eventTypeOf(m.macroArray[i]);
        if (type != Type::down && type != Type::mediadown) {
            continue;
        }
        bool released = false;
        for (int k = i + 1; k < n; ++k) {
            // Usage and kind must both match, so a consumer key is not taken as released by an
            // ordinary key event.
            released |= MacroParam::keyUsageOf(m.macroArray[k]) ==
                            MacroParam::keyUsageOf(m.macroArray[i]) &&
                        MacroParam::eventTypeOf(m.macroArray[k]) ==
                            (type == Type::down ? Type::up : Type::mediaup);
        }
        EXPECT_TRUE(released) << "press at " << i;
    }
}

TEST(MacroParam, NormalisedHeldKeysThatDoNotFitEndReleased) {
    // Cut to three events: the release of A falls off, so A goes too.
    MacroParam small = macro("A+ B+");
    // The full result A+ B+ B- A- is cut to A+ B+ B-, and A+ then has no release and is removed.
    small.maxEventCount = 3;
    EXPECT_EQ(events(small.normalizeEvent(Delay::nodelay)), words("B+ B-"));

    // Keys pressed and none released: the releases of the first ones do not
    // fit, so those keys are left out. 48 of them overflow the working copy.
    for (const int held : {20, 48}) {
        MacroParam recording = macro("");
        for (int i = 0; i < held; ++i) {
            recording.macroArray[i] = static_cast<std::uint16_t>(4 + i);
        }
        for (const Delay type : {Delay::asrecorded, Delay::nodelay}) {
            const MacroParam result = recording.normalizeEvent(type);
            EXPECT_LE(result.getEventRecordsCount(), 48);
            expectEveryPressReleased(result);
            // 20 presses leave 28 words. A delay and a release take two, so 14 keys are released,
            // starting from the last, and the first key kept has usage 4 + 6 = 10. Without delays
            // all 20 releases fit. 48 presses leave no room at all.
            if (held == 20) {
                // With delays 14 releases fit, so the first six keys go; without, all do.
                EXPECT_EQ(result.macroArray[0], type == Delay::nodelay ? 4 : 10);
            } else {
                EXPECT_EQ(result.getEventRecordsCount(), 0);
            }
        }
    }

    // A full recording whose last key is still held: a recorded key stroke
    // makes room for its release.
    MacroParam longer = macro("");
    // Builds 15 strokes of press, 100 ms and release, filling words 0 to 44. With the two words
    // set below, 47 are used, one too few for the 15 ms and the release still to come.
    for (int i = 0; i < 15; ++i) {
        const auto usage = static_cast<std::uint16_t>(4 + i);
        longer.macroArray[3 * i] = usage;
        longer.macroArray[3 * i + 1] = 0xA064;
        longer.macroArray[3 * i + 2] = static_cast<std::uint16_t>(0x2000 | usage);
    }
    longer.macroArray[45] = 0xA064;
    longer.macroArray[46] = 0x001E;  // the last key still held
    const MacroParam cut = longer.normalizeEvent(Delay::asrecorded);
    EXPECT_LE(cut.getEventRecordsCount(), 48);
    expectEveryPressReleased(cut);
    // The last word is the release of usage 0x1E, so the held key was kept.
    EXPECT_EQ(cut.macroArray[cut.getEventRecordsCount() - 1], 0x201E);
}

TEST(MacroParam, EqualityIgnoresTheCapacity) {
    MacroParam a = macro("A+ A-");
    // Each check starts from a fresh clone, so exactly one difference is tested at a time.
    MacroParam b = a.clone();
    b.maxEventCount = 12;
    EXPECT_TRUE(a.isEqualMacro(b));
    b.nextMacro = 1;
    EXPECT_FALSE(a.isEqualMacro(b));
    b = a.clone();
    b.name = "x";
    EXPECT_FALSE(a.isEqualMacro(b));
    b = a.clone();
    // Even an extra zero word makes the macros differ, so the length of the list counts.
    b.macroArray.push_back(0);
    EXPECT_FALSE(a.isEqualMacro(b));
}

}  // namespace
}  // namespace kalvero::test
