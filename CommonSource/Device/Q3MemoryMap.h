#pragma once

#include <bitset>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/KeyboardEnums.h"

namespace kalvero {

// The newer keyboard's memory map as the program mirrors it: 192 ROM pages and
// 161 RAM items of 32 bytes, each surface twice, as last read from or written
// to the keyboard (Defalut…) and as the working copy (Edit…). Multi-byte values
// are big-endian; text is one byte per character (0x80..0xFF are U+0080..U+00FF).
//
// The main thread edits the map while the polling queue reads counters and
// names from it, so every access takes the map's lock; no device I/O happens
// under it. Addresses outside a surface are refused (BadParam, or 0 on reads).
class Q3MemoryMap {
  public:
    static constexpr int kPageSize = 32;
    static constexpr int kRomPages = 192;
    static constexpr int kRamItems = 161;

    Q3MemoryMap();

    // Zero-fills all four copies; no ROM page counts as read any more.
    void clear();
    // True once a ROM page has been read from the keyboard since clear(). A
    // page never read holds zeros in place of the keyboard's bytes, so it must
    // not be written back with a change of one key.
    bool isRomPageRead(int page) const;

    std::uint8_t RefMemoryMapByte(Q3_MemorySurface surface, int page, int offset) const;
    std::uint16_t RefMemoryMapWord(Q3_MemorySurface surface, int page, int index) const;
    std::uint64_t RefMemoryMapDWord(Q3_MemorySurface surface, int page, int index) const;
    AppError RefMemoryMapAscii(Q3_MemorySurface surface, int page, std::string& text,
                               int length) const;

    AppError SetMemoryMapByte(Q3_MemorySurface surface, int page, int offset, int value);
    AppError SetMemoryMapWord(Q3_MemorySurface surface, int page, int index, int value);
    AppError SetMemoryMapAscii(Q3_MemorySurface surface, int page, const std::string& text,
                               int length);

    // The 32 working bytes of a ROM page when they differ from the last
    // written copy; empty when they are equal or the page does not exist.
    std::vector<std::uint8_t> changedRomPage(int page) const;
    // The last written copy of a ROM page (32 bytes; empty for no such page).
    std::vector<std::uint8_t> defaultRomPage(int page) const;
    // Records a page as written (default copy := `bytes`) or, after a failed
    // write, restores the previous default copy so the page is sent again.
    void setDefaultRomPage(int page, std::span<const std::uint8_t> bytes);

    // Stores bytes read from the keyboard at a page or item of the default
    // copy (and of the working copy when `alsoEdit`); at most 32 bytes.
    AppError storeRead(Q3_MemorySurface surface, int page, std::span<const std::uint8_t> bytes,
                       bool alsoEdit);
    // Working ROM := default ROM (the end of a load).
    void copyDefaultRomToEdit();

    // Copies of whole surfaces, for tests and diagnostics.
    std::vector<std::uint8_t> DefalutMemoryMapROM() const;
    std::vector<std::uint8_t> DefalutMemoryMapRAM() const;
    std::vector<std::uint8_t> EditMemoryMapROM() const;
    std::vector<std::uint8_t> EditMemoryMapRAM() const;

  private:
    const std::vector<std::uint8_t>& edit(Q3_MemorySurface surface) const;
    std::vector<std::uint8_t>& edit(Q3_MemorySurface surface);
    std::vector<std::uint8_t>& defaults(Q3_MemorySurface surface);
    static bool inRange(const std::vector<std::uint8_t>& copy, long long address, long long size);

    mutable std::mutex mutex_;
    std::vector<std::uint8_t> DefalutMemoryMapROM_;
    std::vector<std::uint8_t> DefalutMemoryMapRAM_;
    std::vector<std::uint8_t> EditMemoryMapROM_;
    std::vector<std::uint8_t> EditMemoryMapRAM_;
    std::bitset<kRomPages> romRead_;
};

}  // namespace kalvero
