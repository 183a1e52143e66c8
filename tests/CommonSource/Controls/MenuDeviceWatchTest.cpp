#include <QMenu>
#include <chrono>
#include <cstddef>
#include <optional>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/MenuDeviceWatch.h"
#include "support/QtMainLoop.h"

namespace kalvero {
namespace {

class MenuDeviceWatchTest : public test::ControlsTest {};

using test::pumpUntil;
using test::WaitBound;

// Long enough for a loaded machine, since each wait ends at its event.
constexpr WaitBound kWatchBound{5.0, std::chrono::seconds(30)};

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
        int looks = 0;  // how often the watch counted the devices
        MenuDeviceWatch watch([&count, &looks] {
            ++looks;
            return count;
        });
        QMenu menu;
        menu.addAction(QStringLiteral("row"));
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(pumpUntil([&] { return menu.isVisible(); }, kWatchBound));
        EXPECT_EQ(watch.showMenuDeviceListCount(), c.whenOpened);
        EXPECT_EQ(watch.pollingTimer() != nullptr, c.whenOpened.has_value());

        count = c.whileOpen;
        // The tick that counts the new number closes the menu in the same
        // call; without a timer nothing ever counts again.
        const int looksBefore = looks;
        ASSERT_TRUE(pumpUntil(
            [&] { return looks > looksBefore || watch.pollingTimer() == nullptr; }, kWatchBound));
        EXPECT_EQ(!menu.isVisible(), c.closes);
        // The menu's closing reaches the watch with the close, and nothing
        // queued by then watches again.
        menu.close();
        ASSERT_TRUE(test::pumpPastQueue(kWatchBound));
        EXPECT_FALSE(watch.showMenuDeviceListCount().has_value());
        EXPECT_EQ(watch.pollingTimer(), nullptr);
    }
}

}  // namespace
}  // namespace kalvero
