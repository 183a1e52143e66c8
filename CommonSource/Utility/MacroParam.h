#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/MacroEventEnums.h"

namespace kalvero {

// One keyboard macro: its name (the keyboard stores at most 16 ASCII
// characters), its 16-bit event words (48 on the keyboard, zero after the last
// event) and the number of the macro chained after it. Bits 15-12 of a word
// give its kind, bits 11-0 its key usage or delay. Every editing operation
// keeps the array's length and keeps the events packed before the zero words.
class MacroParam {
  public:
    std::string name;
    std::vector<std::uint16_t> macroArray;
    std::int64_t nextMacro = 0;
    std::int64_t maxEventCount = 0;

    // The kind of a word; words of no known kind are `none`.
    static MacroEventType eventTypeOf(std::uint16_t word);
    // The key usage a word presses or releases (consumer usages with 0xC000
    // set); 0 for delays and unknown words.
    static std::uint16_t keyUsageOf(std::uint16_t word);
    // A delay word: milliseconds keep the low ten bits, seconds are at most 30.
    static std::uint16_t delayWord(MacroEventDelayUnit unit, std::uint16_t time);

    MacroParam clone() const { return *this; }
    // Name, words and next macro; the capacity is not compared.
    bool isEqualMacro(const MacroParam& other) const;
    int getEventRecordsCount() const;
    std::string getEventText(int eventIndex) const;
    std::uint16_t getEventKeyUsage(int eventIndex) const;
    MacroEventDelayUnit getEvnetDelayTimeUnit(int eventIndex) const;
    std::uint16_t getEventDelayData(int eventIndex) const;
    void setDelayEvent(int eventIndex, MacroEventDelayUnit unit, std::uint16_t time);
    void addEvent(MacroEventType type, std::uint16_t eventData, MacroEventDelayUnit unit);
    void insertEvent(MacroEventType type, std::uint16_t eventData, int insertIndex);
    // Takes the word out and appends a zero word.
    void removeEvent(int eventIndex);
    void deleteKeyUpAndDownEvent(int eventIndex);
    MacroParam repairKeyUpAndDownEvent() const;
    MacroParam mergeDelayTime(MacroEventDelayType delayType) const;
    // A recording made playable: every press released, delays merged, at most
    // maxEventCount events and no delay at the end.
    MacroParam normalizeEvent(MacroEventDelayType delayType) const;

  private:
    bool inArray(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < macroArray.size();
    }
    // Writes the word into the first zero word; a full macro keeps it out.
    void appendWord(std::uint16_t word);
    // A copy of the same length holding no event.
    MacroParam emptyClone() const;
    // Takes out the presses that have no later release of their own kind and
    // key; they would leave the key held on the keyboard.
    bool dropUnreleasedPresses();
};

}  // namespace kalvero
