/*
 * Keeps the frames in a queue under one mutex. Readers get copies, so what they hold stays valid
 * while other threads append or clear.
 */
#include "devsim/FrameLog.h"

#include "platform/core/Clock.h"

namespace kalvero::devsim {

void FrameLog::append(bool fromHost, std::vector<std::uint8_t> bytes, std::string note) {
    std::lock_guard lock(mutex_);
    // Dropping the oldest record moves the others down by one, so once the log is full an index
    // noted earlier names a later frame.
    if (records_.size() >= kLimit) {
        records_.pop_front();
    }
    records_.push_back(Record{fromHost, platform::Clock::now(), std::move(bytes), std::move(note)});
}

std::vector<FrameLog::Record> FrameLog::records() const {
    std::lock_guard lock(mutex_);
    return {records_.begin(), records_.end()};
}

std::optional<FrameLog::Record> FrameLog::record(std::size_t index) const {
    std::lock_guard lock(mutex_);
    if (index >= records_.size()) {
        return std::nullopt;
    }
    return records_[index];
}

std::vector<std::vector<std::uint8_t>> FrameLog::hostFrames(std::size_t from) const {
    std::lock_guard lock(mutex_);
    std::vector<std::vector<std::uint8_t>> frames;
    // A start past the end gives an empty list.
    for (std::size_t i = from; i < records_.size(); ++i) {
        if (records_[i].fromHost) {
            frames.push_back(records_[i].bytes);
        }
    }
    return frames;
}

std::size_t FrameLog::size() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

void FrameLog::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace kalvero::devsim
