#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Pump.h"

namespace kalvero::test {

// A test suite whose tests run on a Qt application's main loop, as the
// programs do: callbacks posted to the main thread arrive while the test pumps.
class QtMainLoop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "kalvero-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }

    // Pumps the main loop until `done` or `seconds` of scaled time have passed.
    template <typename Done>
    static bool pumpUntil(Done done, double seconds) {
        const double end = platform::Clock::now() + seconds;
        while (!done() && platform::Clock::now() < end) {
            platform::pump(0.05);
        }
        return done();
    }

  private:
    static inline std::unique_ptr<QCoreApplication> app_;
};

}  // namespace kalvero::test
