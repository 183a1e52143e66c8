#include "platform/files/ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <set>
#include <string_view>

namespace kalvero::platform {

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034B50;
constexpr std::uint32_t kCentralHeader = 0x02014B50;
constexpr std::uint32_t kEndOfDirectory = 0x06054B50;
constexpr std::uint16_t kVersion = 20;           // 2.0: deflate
constexpr std::uint16_t kMadeOnUnix = 3U << 8U;  // host system in the high byte
constexpr std::uint16_t kUtf8Name = 1U << 11U;   // general purpose flag bit 11
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kRegularFile = 0100644U << 16U;  // Unix mode in the high half

// A raw deflate stream at the default level, reset for every member. Each
// reset clears the stream's hash table, 64 KiB with zlib's default window
// and memory level: more than the whole work of deflating a settings member
// of a few KiB. A member gets the smallest window that holds it whole, so
// no match is lost to the window's size, and a hash table as small as that
// window (zlib's own pairing at its largest window).
class Compressor {
  public:
    Compressor(int windowBits, int memLevel) {
        ok_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -windowBits, memLevel,
                           Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Compressor() {
        if (ok_) {
            deflateEnd(&stream_);
        }
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    bool deflate(const std::string& in, std::string& out) {
        if (!ok_ || deflateReset(&stream_) != Z_OK) {
            return false;
        }
        out.resize(deflateBound(&stream_, static_cast<uLong>(in.size())));
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        stream_.avail_in = static_cast<uInt>(in.size());
        stream_.next_out = reinterpret_cast<Bytef*>(out.data());
        stream_.avail_out = static_cast<uInt>(out.size());
        const bool done = ::deflate(&stream_, Z_FINISH) == Z_STREAM_END;
        out.resize(stream_.total_out);
        return done;
    }

  private:
    z_stream stream_{};
    bool ok_ = false;
};

constexpr int kSmallestWindowBits = 9;

// This thread's stream for a member of `size` bytes.
Compressor& compressorFor(std::size_t size) {
    thread_local std::array<std::unique_ptr<Compressor>, MAX_WBITS - kSmallestWindowBits + 1>
        streams;
    int bits = kSmallestWindowBits;
    while (bits < MAX_WBITS && (std::size_t{1} << bits) < size) {
        ++bits;
    }
    auto& stream = streams[static_cast<std::size_t>(bits - kSmallestWindowBits)];
    if (!stream) {
        // 2^(memLevel + 7) hash entries: as many as the window has bytes.
        stream = std::make_unique<Compressor>(bits, bits - 7);
    }
    return *stream;
}

class Bytes {
  public:
    explicit Bytes(std::string& out) : out_(out) {}
    Bytes& u16(std::uint32_t value) {
        out_ += static_cast<char>(value & 0xFFU);
        out_ += static_cast<char>((value >> 8U) & 0xFFU);
        return *this;
    }
    Bytes& u32(std::uint32_t value) { return u16(value & 0xFFFFU).u16(value >> 16U); }
    Bytes& text(const std::string& value) {
        out_ += value;
        return *this;
    }

  private:
    std::string& out_;
};

// One member's fields shared by its local and central headers.
struct Entry {
    const std::string* name;
    std::uint16_t flags;
    std::uint32_t crc;
    std::uint32_t compressedSize;
    std::uint32_t size;
    std::uint32_t offset;
};

// The current local time in the two 16-bit MS-DOS fields, time then date.
std::pair<std::uint16_t, std::uint16_t> dosNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    return {static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                       (local.tm_sec / 2)),
            static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) |
                                       local.tm_mday)};
}

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

template <typename Size>
bool fits32(Size value) {
    return static_cast<std::uint64_t>(value) <= std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

bool ZipWriter::build(const std::vector<ZipArchive::Member>& members, std::string& out,
                      std::string& error) {
    if (members.size() > std::numeric_limits<std::uint16_t>::max()) {
        error = "too many members for a zip archive";
        return false;
    }
    std::set<std::string_view> names;
    for (const auto& member : members) {
        if (!names.insert(member.name).second) {
            error = "two members named \"" + member.name + "\"";
            return false;
        }
    }
    const auto [time, date] = dosNow();
    out.clear();
    Bytes bytes(out);
    std::vector<Entry> entries;
    std::string deflated;
    for (const auto& member : members) {
        if (member.name.empty() || member.name.size() > 0xFFFFU || !fits32(member.bytes.size())) {
            error = "cannot add \"" + member.name + "\": name or size out of range";
            return false;
        }
        if (!compressorFor(member.bytes.size()).deflate(member.bytes, deflated) || !fits32(out.size()) ||
            !fits32(deflated.size())) {
            error = "cannot compress " + member.name;
            return false;
        }
        const Entry entry{
            &member.name,
            isAscii(member.name) ? std::uint16_t{0} : kUtf8Name,
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.bytes.data()),
                                             static_cast<uInt>(member.bytes.size()))),
            static_cast<std::uint32_t>(deflated.size()),
            static_cast<std::uint32_t>(member.bytes.size()),
            static_cast<std::uint32_t>(out.size()),
        };
        bytes.u32(kLocalHeader).u16(kVersion).u16(entry.flags).u16(kDeflated).u16(time).u16(date);
        bytes.u32(entry.crc).u32(entry.compressedSize).u32(entry.size);
        bytes.u16(static_cast<std::uint32_t>(member.name.size())).u16(0).text(member.name);
        bytes.text(deflated);
        entries.push_back(entry);
    }
    const std::size_t directory = out.size();
    for (const Entry& entry : entries) {
        bytes.u32(kCentralHeader).u16(kMadeOnUnix | kVersion).u16(kVersion).u16(entry.flags);
        bytes.u16(kDeflated).u16(time).u16(date);
        bytes.u32(entry.crc).u32(entry.compressedSize).u32(entry.size);
        bytes.u16(static_cast<std::uint32_t>(entry.name->size())).u16(0).u16(0);
        bytes.u16(0).u16(0).u32(kRegularFile).u32(entry.offset).text(*entry.name);
    }
    if (!fits32(out.size())) {
        error = "archive too large";
        return false;
    }
    const auto count = static_cast<std::uint32_t>(entries.size());
    const auto directorySize = static_cast<std::uint32_t>(out.size() - directory);
    bytes.u32(kEndOfDirectory).u16(0).u16(0).u16(count).u16(count);
    bytes.u32(directorySize).u32(static_cast<std::uint32_t>(directory)).u16(0);
    return true;
}

}  // namespace kalvero::platform
