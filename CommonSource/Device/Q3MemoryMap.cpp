/*
 * Keeps byte images of the keyboard's ROM and RAM in flat vectors and turns page and offset into
 * one index. Reads from the device enter through storeRead into the default copy; the Set methods
 * change only the working copy, and the Ref methods read only that one. changedRomPage compares
 * the two to find what has to be sent, and setDefaultRomPage then brings the default copy up to
 * date. Each public method locks mutex_ once, and the private helpers rely on that lock being
 * held.
 */
#include "CommonSource/Device/Q3MemoryMap.h"

#include <algorithm>

#include "CommonSource/Device/DeviceText.h"
#include "platform/files/Utf8.h"

namespace kalvero {
namespace {
// 192 pages of 32 bytes make 6144 bytes of ROM, and 161 items make 5152 bytes of RAM.
constexpr std::size_t kRomBytes = Q3MemoryMap::kRomPages * Q3MemoryMap::kPageSize;
constexpr std::size_t kRamBytes = Q3MemoryMap::kRamItems * Q3MemoryMap::kPageSize;

// Computed in long long so that an extreme page or index cannot overflow int before inRange
// refuses it. Page 2 with offset 6 gives 70.
long long addressOf(int page, long long offset) {
    return static_cast<long long>(page) * Q3MemoryMap::kPageSize + offset;
}
}  // namespace

Q3MemoryMap::Q3MemoryMap() {
    clear();
}

void Q3MemoryMap::clear() {
    std::lock_guard lock(mutex_);
    // Default and working copies become equal, so changedRomPage reports nothing until one of them
    // changes.
    DefalutMemoryMapROM_.assign(kRomBytes, 0);
    DefalutMemoryMapRAM_.assign(kRamBytes, 0);
    EditMemoryMapROM_.assign(kRomBytes, 0);
    EditMemoryMapRAM_.assign(kRamBytes, 0);
    romRead_.reset();
}

bool Q3MemoryMap::isRomPageRead(int page) const {
    std::lock_guard lock(mutex_);
    // The range is tested first because bitset::test throws for a position outside the set.
    return page >= 0 && page < kRomPages && romRead_.test(static_cast<std::size_t>(page));
}

// Takes no lock itself: mutex_ is not recursive and the callers already hold it. The returned
// reference must not be used after they release it.
const std::vector<std::uint8_t>& Q3MemoryMap::edit(Q3_MemorySurface surface) const {
    return surface == Q3_MemorySurface::ROM ? EditMemoryMapROM_ : EditMemoryMapRAM_;
}

std::vector<std::uint8_t>& Q3MemoryMap::edit(Q3_MemorySurface surface) {
    return surface == Q3_MemorySurface::ROM ? EditMemoryMapROM_ : EditMemoryMapRAM_;
}

std::vector<std::uint8_t>& Q3MemoryMap::defaults(Q3_MemorySurface surface) {
    return surface == Q3_MemorySurface::ROM ? DefalutMemoryMapROM_ : DefalutMemoryMapRAM_;
}

bool Q3MemoryMap::inRange(const std::vector<std::uint8_t>& copy, long long address,
                          long long size) {
    // Checks against the whole surface, not one page, so an offset may run into a neighbouring
    // page: page 0 with offset 40 is byte 8 of page 1.
    return address >= 0 && size >= 0 && address + size <= static_cast<long long>(copy.size());
}

std::uint8_t Q3MemoryMap::RefMemoryMapByte(Q3_MemorySurface surface, int page, int offset) const {
    std::lock_guard lock(mutex_);
    const auto& copy = edit(surface);
    const long long address = addressOf(page, offset);
    return inRange(copy, address, 1) ? copy[address] : 0;
}

std::uint16_t Q3MemoryMap::RefMemoryMapWord(Q3_MemorySurface surface, int page, int index) const {
    std::lock_guard lock(mutex_);
    const auto& copy = edit(surface);
    // The index counts words from the start of the page, not bytes: page 1 with index 3 is address
    // 38. Bytes 0x12, 0x34 there read as 0x1234.
    const long long address = addressOf(page, 2LL * index);
    if (!inRange(copy, address, 2)) {
        return 0;
    }
    return static_cast<std::uint16_t>((copy[address] << 8) | copy[address + 1]);
}

std::uint64_t Q3MemoryMap::RefMemoryMapDWord(Q3_MemorySurface surface, int page, int index) const {
    std::lock_guard lock(mutex_);
    const auto& copy = edit(surface);
    // The index counts groups of four bytes, so page 1 with index 2 is address 40. Bytes 0, 0, 1,
    // 2 there give 258.
    const long long address = addressOf(page, 4LL * index);
    if (!inRange(copy, address, 4)) {
        return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | copy[address + i];
    }
    return value;
}

AppError Q3MemoryMap::RefMemoryMapAscii(Q3_MemorySurface surface, int page, std::string& text,
                                        int length) const {
    text.clear();
    std::lock_guard lock(mutex_);
    const auto& copy = edit(surface);
    const long long start = addressOf(page, 0);
    if (length < 0 || !inRange(copy, start, 0)) {
        return AppError::BadParam;
    }
    std::string bytes;
    // Ends at the first zero byte, after `length` bytes or at the end of the surface, whichever
    // comes first. A length above 32 reads on into the following pages.
    for (long long i = 0; i < length && inRange(copy, start + i, 1); ++i) {
        const std::uint8_t b = copy[start + i];
        if (b == 0) {
            break;
        }
        bytes.push_back(static_cast<char>(b));
    }
    text = DeviceText::toUtf8(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return AppError::NoError;
}

AppError Q3MemoryMap::SetMemoryMapByte(Q3_MemorySurface surface, int page, int offset, int value) {
    std::lock_guard lock(mutex_);
    auto& copy = edit(surface);
    const long long address = addressOf(page, offset);
    // A value that does not fit a byte is refused, whereas SetMemoryMapWord keeps the low 16 bits:
    // 0x12345 is stored there as 0x2345.
    if (!inRange(copy, address, 1) || value < 0 || value > 255) {
        return AppError::BadParam;
    }
    copy[address] = static_cast<std::uint8_t>(value);
    return AppError::NoError;
}

AppError Q3MemoryMap::SetMemoryMapWord(Q3_MemorySurface surface, int page, int index, int value) {
    std::lock_guard lock(mutex_);
    auto& copy = edit(surface);
    const long long address = addressOf(page, 2LL * index);
    if (!inRange(copy, address, 2)) {
        return AppError::BadParam;
    }
    copy[address] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    copy[address + 1] = static_cast<std::uint8_t>(value & 0xFF);
    return AppError::NoError;
}

AppError Q3MemoryMap::SetMemoryMapAscii(Q3_MemorySurface surface, int page, const std::string& text,
                                        int length) {
    const auto scalars = platform::Utf8::scalars(text);
    if (!scalars || length < 0) {
        return AppError::BadParam;
    }
    // The text is checked and built here first, so a refused character leaves the map untouched.
    // Positions after the text stay zero and the whole page is replaced: "AB" with length 1 stores
    // 'A' and 31 zeros. A text that fills all 32 bytes has no terminating zero.
    std::uint8_t bytes[kPageSize] = {};
    for (int i = 0; i < kPageSize && i < length && i < static_cast<int>(scalars->size()); ++i) {
        // Writing takes ASCII only, although reading also converts bytes from 0x80 up. Characters
        // beyond `length` or the page size are not checked.
        if ((*scalars)[i] >= 128) {
            return AppError::BadParam;
        }
        bytes[i] = static_cast<std::uint8_t>((*scalars)[i]);
    }
    std::lock_guard lock(mutex_);
    auto& copy = edit(surface);
    const long long start = addressOf(page, 0);
    if (!inRange(copy, start, kPageSize)) {
        return AppError::BadParam;
    }
    std::copy(std::begin(bytes), std::end(bytes), copy.begin() + start);
    return AppError::NoError;
}

std::vector<std::uint8_t> Q3MemoryMap::changedRomPage(int page) const {
    std::lock_guard lock(mutex_);
    const long long start = addressOf(page, 0);
    if (page < 0 || !inRange(EditMemoryMapROM_, start, kPageSize)) {
        return {};
    }
    const auto first = EditMemoryMapROM_.begin() + start;
    // One differing byte is enough to return the whole page, as a copy the caller can use after
    // the lock is released.
    if (std::equal(first, first + kPageSize, DefalutMemoryMapROM_.begin() + start)) {
        return {};
    }
    return std::vector<std::uint8_t>(first, first + kPageSize);
}

std::vector<std::uint8_t> Q3MemoryMap::defaultRomPage(int page) const {
    std::lock_guard lock(mutex_);
    const long long start = addressOf(page, 0);
    if (page < 0 || !inRange(DefalutMemoryMapROM_, start, kPageSize)) {
        return {};
    }
    const auto first = DefalutMemoryMapROM_.begin() + start;
    return std::vector<std::uint8_t>(first, first + kPageSize);
}

void Q3MemoryMap::setDefaultRomPage(int page, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    const long long start = addressOf(page, 0);
    // Anything but exactly 32 bytes is ignored without an error, including the empty result
    // defaultRomPage gives for a page that does not exist. The page is not marked as read here.
    if (page < 0 || bytes.size() != kPageSize || !inRange(DefalutMemoryMapROM_, start, kPageSize)) {
        return;
    }
    std::copy(bytes.begin(), bytes.end(), DefalutMemoryMapROM_.begin() + start);
}

AppError Q3MemoryMap::storeRead(Q3_MemorySurface surface, int page,
                                std::span<const std::uint8_t> bytes, bool alsoEdit) {
    std::lock_guard lock(mutex_);
    const long long start = addressOf(page, 0);
    const std::size_t n = std::min<std::size_t>(bytes.size(), kPageSize);
    auto& target = defaults(surface);
    // The second range check matters for empty input: at page 192 of the ROM, 6144 + 0 still fits,
    // but 6144 + 1 does not. It also keeps the page valid for romRead_.set below.
    if (page < 0 || !inRange(target, start, static_cast<long long>(n)) ||
        !inRange(target, start, 1)) {
        return AppError::BadParam;
    }
    std::copy_n(bytes.begin(), n, target.begin() + start);
    if (surface == Q3_MemorySurface::ROM) {
        romRead_.set(static_cast<std::size_t>(page));
    }
    if (alsoEdit) {
        // The working copy has the same size as the default one, so the check above covers it too.
        // Without alsoEdit the two may differ, and changedRomPage then reports the page until
        // copyDefaultRomToEdit runs.
        std::copy_n(bytes.begin(), n, edit(surface).begin() + start);
    }
    return AppError::NoError;
}

void Q3MemoryMap::copyDefaultRomToEdit() {
    std::lock_guard lock(mutex_);
    // Overwrites every working ROM page, so edits not yet in the default copy are lost.
    EditMemoryMapROM_ = DefalutMemoryMapROM_;
}

std::vector<std::uint8_t> Q3MemoryMap::DefalutMemoryMapROM() const {
    // The returned copy is made before the lock is released, so it is consistent even while
    // another thread edits the map.
    std::lock_guard lock(mutex_);
    return DefalutMemoryMapROM_;
}
std::vector<std::uint8_t> Q3MemoryMap::DefalutMemoryMapRAM() const {
    std::lock_guard lock(mutex_);
    return DefalutMemoryMapRAM_;
}
std::vector<std::uint8_t> Q3MemoryMap::EditMemoryMapROM() const {
    std::lock_guard lock(mutex_);
    return EditMemoryMapROM_;
}
std::vector<std::uint8_t> Q3MemoryMap::EditMemoryMapRAM() const {
    std::lock_guard lock(mutex_);
    return EditMemoryMapRAM_;
}

}  // namespace kalvero
