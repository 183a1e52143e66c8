#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kalvero::devsim {

// The frames a simulated device received and sent, in order, for tests to
// assert on: the newest kLimit of them, so that a device polled for hours
// keeps a bounded log. Thread-safe.
class FrameLog {
  public:
    static constexpr std::size_t kLimit = 16384;

    struct Record {
        bool fromHost = true;  // an output report; false: an input report the device sent
        double time = 0;       // platform::Clock seconds
        std::vector<std::uint8_t> bytes;
        std::string note;  // why the device took no notice of the frame; empty when it did
    };

    void append(bool fromHost, std::vector<std::uint8_t> bytes, std::string note = {});
    std::vector<Record> records() const;
    // The record at `index`, oldest first; none past the end.
    std::optional<Record> record(std::size_t index) const;
    // The bytes of the frames the host sent, from record `from` on.
    std::vector<std::vector<std::uint8_t>> hostFrames(std::size_t from = 0) const;
    std::size_t size() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::deque<Record> records_;
};

}  // namespace kalvero::devsim
