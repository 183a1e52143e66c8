#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "devsim/SimulatedDevice.h"
#include "support/QtMainLoop.h"

namespace kalvero::test {

// One row of the late-answer table: the answers to a read's first frames
// come `delay` seconds (scaled clock) late, and reads of other pages follow.
struct LateRow {
    // How the read itself ends: with its own page, with an error, or either
    // (its answer comes so near the end of its waits that a busy machine may
    // tip it).
    enum class First { Answers, Fails, Either };

    double delay;
    int frames;  // how many of the read's frames are answered late: its
                 // first, or also the one sent again
    First first;
    bool linkComesBack;  // the reads after it get their pages; else they may
                         // fail until the device has sent what it owed
};

// A row on one kind of link: a transport, a device.
struct LateCase {
    std::string link;
    LateRow row;
};
inline void PrintTo(const LateCase& c, std::ostream* os) {
    *os << c.link << ", " << c.row.frames << " frame(s) " << c.row.delay << " s late";
}
inline std::string caseName(const ::testing::TestParamInfo<LateCase>& info) {
    const LateRow& row = info.param.row;
    return info.param.link + std::to_string(row.frames) + "Frames" +
           std::to_string(static_cast<int>(row.delay * 10)) + "TenthsLate";
}
// Every row on each link.
inline std::vector<LateCase> lateCases(const std::vector<std::string>& links,
                                       const std::vector<LateRow>& rows) {
    std::vector<LateCase> all;
    for (const std::string& link : links) {
        for (const LateRow& row : rows) {
            all.push_back({link, row});
        }
    }
    return all;
}

// One read: whether it ended with NoError, what it returned, and what the
// device holds for it.
struct ReadOutcome {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> truth;
};

// The reads of a run, by what they returned. A stress run (scripts/stress)
// names a file in KALVERO_STRESS_TALLY: the tally goes there, and only a
// wrong read fails the test, since errors may come of a starved machine.
// Reads may be counted from several threads.
class ReadTally {
  public:
    static bool stressRun() { return std::getenv("KALVERO_STRESS_TALLY") != nullptr; }

    explicit ReadTally(std::string name) : name_(std::move(name)) {}
    ~ReadTally() {
        if (const char* path = std::getenv("KALVERO_STRESS_TALLY")) {
            std::ofstream(path, std::ios::app)
                << "tally " << name_ << " own " << own_.load() << " errors " << errors_.load()
                << " wrong " << wrong_.load() << "\n";
        }
    }
    ReadTally(const ReadTally&) = delete;
    ReadTally& operator=(const ReadTally&) = delete;

    // Counts a read; another page's bytes taken for this one fail the test.
    void count(const ReadOutcome& read) {
        if (!read.ok) {
            ++errors_;
        } else if (read.bytes == read.truth) {
            ++own_;
        } else {
            ++wrong_;
            ADD_FAILURE() << "a read returned bytes that are not its own";
        }
    }

  private:
    std::string name_;
    std::atomic<int> own_{0};
    std::atomic<int> errors_{0};
    std::atomic<int> wrong_{0};
};

// Waits (bounded) until the device has answered every frame it took.
inline bool awaitEveryAnswer(devsim::SimulatedDevice& device, double seconds = 300.0) {
    const auto answered = [&device] {
        long balance = 0;
        for (const auto& record : device.frameLog().records()) {
            balance += record.fromHost ? 1 : -1;
        }
        return balance <= 0;
    };
    return pumpUntil(answered, seconds);
}

// Runs one row against `device`: the late answers hit the first read of
// `pages`, the other pages are read after it. Every read must return its own
// page or an error; outside a stress run the results must be the row's.
inline void runLateRow(const LateRow& row, const std::vector<int>& pages,
                       const std::function<ReadOutcome(int page)>& read,
                       devsim::SimulatedDevice& device, ReadTally& tally) {
    const bool strict = !ReadTally::stressRun();
    device.clearFaults();
    device.addFault(devsim::Fault{devsim::FaultKind::LateReply, row.frames, row.delay, 0});
    const ReadOutcome first = read(pages.front());
    tally.count(first);
    if (strict && row.first != LateRow::First::Either) {
        EXPECT_EQ(first.ok, row.first == LateRow::First::Answers) << "page " << pages.front();
    }
    for (std::size_t i = 1; i < pages.size(); ++i) {
        const ReadOutcome next = read(pages[i]);
        tally.count(next);
        if (strict && row.linkComesBack) {
            EXPECT_TRUE(next.ok) << "page " << pages[i];
        }
    }
    if (!row.linkComesBack) {
        // Once the device has sent what it owed, the link is in step again.
        ASSERT_TRUE(awaitEveryAnswer(device));
        const ReadOutcome again = read(pages[1]);
        tally.count(again);
        if (strict) {
            EXPECT_TRUE(again.ok) << "page " << pages[1];
        }
    }
}

}  // namespace kalvero::test
