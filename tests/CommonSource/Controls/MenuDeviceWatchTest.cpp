#include <QMenu>
#include <cstddef>
#include <optional>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/MenuDeviceWatch.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"

namespace kalvero {
namespace {

class MenuDeviceWatchTest : public test::ControlsTest {};

// Turns the main loop until `done` or `seconds` of scaled time have passed.
template <typename Done>
bool pumpFor(Done done, double seconds) {
    const double end = platform::Clock::now() + seconds;
    while (!done() && platform::Clock::now() < end) {
        platform::pump(0.02);
    }
    return done();
}

struct WatchCase {
    const char* name;
    std::optional<std::size_t> whenOpened;  // none: the program lists no devices yet
    std::optional<std::size_t> whileOpen;
    bool closes;
};

TEST_F(MenuDeviceWatchTest, AnOpenMenuClosesOnlyWhenTheDeviceCountChanges) {
    const WatchCase cases[] = {
        {"NoListYet", std::nullopt, 2, false},
        {"SameCount", 1, 1, false},
        {"DevicePlugged", 1, 2, true},
        {"DeviceUnplugged", 2, 1, true},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::size_t> count = c.whenOpened;
        MenuDeviceWatch watch([&count] { return count; });
        QMenu menu;
        menu.addAction(QStringLiteral("row"));
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(pumpFor([&] { return menu.isVisible(); }, 5.0));
        EXPECT_EQ(watch.showMenuDeviceListCount(), c.whenOpened);
        EXPECT_EQ(watch.pollingTimer() != nullptr, c.whenOpened.has_value());

        count = c.whileOpen;
        // Ten ticks of the watch's timer are enough to see a change.
        EXPECT_EQ(pumpFor([&] { return !menu.isVisible(); }, 1.0), c.closes);
        menu.close();
        EXPECT_FALSE(pumpFor([&] { return watch.showMenuDeviceListCount().has_value(); }, 0.1));
        EXPECT_EQ(watch.pollingTimer(), nullptr);
    }
}

}  // namespace
}  // namespace kalvero
