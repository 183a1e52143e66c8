#include "devsim/FrameLog.h"

#include "platform/core/Clock.h"

namespace kalvero::devsim {

void FrameLog::append(bool fromHost, std::vector<std::uint8_t> bytes, std::string note) {
    std::lock_guard lock(mutex_);
    if (records_.size() >= kLimit) {
        records_.pop_front();
    }
    records_.push_back(Record{fromHost, platform::Clock::now(), std::move(bytes), std::move(note)});
}

std::vector<FrameLog::Record> FrameLog::records() const {
    std::lock_guard lock(mutex_);
    return {records_.begin(), records_.end()};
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
