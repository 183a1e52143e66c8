// What the hub makes of a model number and a definition: the display order,
// the product type a card shows and the program a click starts.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/DeviceProfile.h"
#include "hub/AppDelegate.h"
#include "hub/HubDeviceList.h"
#include "hub/InterAppRequest.h"
#include "support/TestApplication.h"

namespace kalvero::hub {
namespace {

// Checks what the hub derives from plain card data held in memory, with no device attached. The
// helpers build definitions and cards and reduce a list to its model numbers; the tests hand those
// cards to the list's sort, to the card's own derived values and to the two handlers that take
// notification fields as text. In the merge test each step works on the list that the step before
// it left, so its statements cannot be reordered. The language test stands apart: it maps a
// system's preferred languages to the program's language.
std::shared_ptr<DeviceProfile> definition(const std::string& type, const std::string& model = {}) {
    auto profile = std::make_shared<DeviceProfile>();
    profile->type = type;
    profile->modelNumber = model;
    return profile;
}

// A null profile stands for a card without a definition, which is not the same as a definition
// whose type is empty. Cards are wired unless the last argument says otherwise.
std::shared_ptr<RerirezDeviceInfo> card(const std::string& model, std::int64_t location,
                                        std::shared_ptr<DeviceProfile> profile = nullptr,
                                        bool bluetooth = false) {
    auto info = std::make_shared<RerirezDeviceInfo>();
    info->isEnable = true;
    info->modelNumber = model;
    info->deviceLocation = location;
    info->profile = std::move(profile);
    info->isBLEDevice = bluetooth;
    return info;
}

// Keeps list order and duplicates, so a whole order can be compared at once. Cards of the same
// model look alike here and have to be told apart by location or link.
std::vector<std::string> models(const HubDeviceList::InfoList& list) {
    std::vector<std::string> result;
    for (const auto& info : list) {
        result.push_back(info->modelNumber);
    }
    return result;
}

// AppParam is static and outlives a test, so each one starts from a reset. The language is set
// after the reset, which could otherwise undo it.
class DeviceOrder : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { kalvero::test::uiApplication(); }
    void SetUp() override {
        AppParam::resetForTesting();
        AppParam::appLanguage = AppLanguage::English;
    }
};

TEST_F(DeviceOrder, SeriesGroupsThenModelThenUsbBeforeBluetoothThenLocation) {
    // The input is shuffled, and the Bluetooth Q4HA1E1102 has location 1, the lowest of all. It
    // would lead its model if location counted before the kind of link.
    const HubDeviceList::InfoList list = {card("KM1A", 9, definition("Mouse")),
                                          card("Y1UA", 8),
                                          card("KB2A", 7, definition("Keyboard")),
                                          card("Q3SB1A1002", 6),
                                          card("Q3UA", 5),
                                          card("Q4HA1E1102", 4),
                                          card("Q3HA1E1102", 3),
                                          card("W1UA", 2),
                                          card("Q4HA1E1102", 1, nullptr, true),
                                          card("Q4HA1E1102", 10),
                                          card("KB3A", 11, definition("keyboard"))};
    const auto sorted = HubDeviceList::sortRerirezDeviceList(list);
    // A definition does not put a card in one fixed place: KB2A with type "Keyboard" comes before
    // Y1UA, KB3A with type "keyboard" after it.
    EXPECT_EQ(models(sorted), (std::vector<std::string>{"W1UA", "Q3HA1E1102", "Q4HA1E1102",
                                                        "Q4HA1E1102", "Q4HA1E1102", "Q3SB1A1002",
                                                        "Q3UA", "KB2A", "Y1UA", "KB3A", "KM1A"}));
    // Same model: USB ones by location, then the Bluetooth one.
    EXPECT_EQ(sorted[2]->deviceLocation, 4);
    // Numeric order: 4 comes before 10, where a comparison as text would reverse them.
    EXPECT_EQ(sorted[3]->deviceLocation, 10);
    EXPECT_TRUE(sorted[4]->isBLEDevice);
}

TEST_F(DeviceOrder, ProductTypeAndLaunchTargetFollowTheModelNumber) {
    struct Case {
        const char* model;
        const char* definitionType;
        const char* typeKey;
        LaunchTarget target;
    };
    // An empty type key means that the card shows no product type; the launch target is still
    // decided, as for Q4XA1E1102 and Y1HA. The position of a match counts: "Q3xq3sB" is a Q3S,
    // while "Q3UQ3S" stays a Q3. KM1A is taken for a mouse by its model number alone, without a
    // definition.
    const Case cases[] = {
        {"Q4UA1E1102", "", "DeviceListProductTypeQ4", LaunchTarget::Q3},
        {"Q4XA1E1102", "", "", LaunchTarget::Q3},
        {"Q3xq3sB", "", "DeviceListProductTypeQ3S", LaunchTarget::Q3},
        {"Q3UQ3S", "", "DeviceListProductTypeQ3", LaunchTarget::Q3},
        {"W1HA", "", "DeviceListProductTypeW1", LaunchTarget::Q3},
        {"Y1HA", "", "", LaunchTarget::Q3},
        {"Y1UA", "", "DeviceListProductTypeY1", LaunchTarget::Q3},
        {"KB2A", "keyboard", "DeviceListProductTypeQ2", LaunchTarget::Q2Keyboard},
        {"X05AB1", "Mouse", "DeviceListProductTypeMouseX05U", LaunchTarget::Q2Mouse},
        {"KM1A", "", "DeviceListProductTypeMouse", LaunchTarget::Q2Mouse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // An empty definition type in the table becomes a null profile, not a profile with an
        // empty type.
        const auto info =
            card(c.model, 1, *c.definitionType ? definition(c.definitionType) : nullptr);
        EXPECT_EQ(info->deviceTypeKey(), c.typeKey);
        EXPECT_EQ(info->launchTarget(), c.target);
    }
    const auto mouse = card("KM1A2345678", 1, definition("Mouse"));
    // The model number is cut to its first six characters, KM1A2345678 to KM1A23, behind a prefix
    // that is looked up in the current language.
    EXPECT_EQ(mouse->modelNumberForQ2(),
              Theme::localized("PrefixMouseModelNumber").toStdString() + "KM1A23");
    EXPECT_FALSE(mouse->imageKeyboard());
    EXPECT_TRUE(mouse->imageMouse());
    // This card has neither a wired link nor a definition, yet its hardware number replaces the
    // model number and the firmware image is still offered.
    const auto newer = card("Q4HA1E1102", 1, nullptr, true);
    newer->hardNumber = "HN-1";
    EXPECT_EQ(newer->modelNumberForQ3(), "HN-1");
    EXPECT_TRUE(newer->imageFirmUpdate());
}

TEST_F(DeviceOrder, AnswersOfTheNewerProgramMergeByTheRules) {
    AppParam::targetProfileList = {definition("KeyboardQ3", "Q4HA1E1102")};
    HubDeviceList devices;
    // The card at location 5 has no model yet and stands last. The answer gives it one, which has
    // to move it ahead of KB2A, so the merge also sorts the list again.
    devices.rerirezDeviceList = {card("KB2A", 7, definition("Keyboard")), card("", 5)};
    const platform::UserInfo answer = {{"DeviceLocation", "5"},      {"ModelNumber", "Q4HA1E1102"},
                                       {"DeviceName", "Desk"},       {"hardNumber", "HN-5"},
                                       {"firmVersion", "0105-0000"}, {"findDeviceOnly", "TRUE"}};
    ASSERT_TRUE(devices.reciveDeviceInfoNotification(answer));
    const auto& merged = *devices.rerirezDeviceList.front();
    EXPECT_EQ(merged.deviceLocation, 5);
    EXPECT_EQ(merged.deviceName, "Desk");
    // Stays false although the answer carries findDeviceOnly as "TRUE".
    EXPECT_FALSE(merged.isFindDeviceOnly);
    EXPECT_FALSE(merged.isDeviceNameCheck);
    // The answer holds no definition; the card gets it from targetProfileList, through the model
    // number Q4HA1E1102.
    ASSERT_TRUE(merged.profile);
    // A card that shows a model and a name takes nothing.
    EXPECT_FALSE(
        devices.reciveDeviceInfoNotification({{"DeviceLocation", "5"}, {"DeviceName", "X"}}));
    // Bad or missing locations and a new card's bad IDs are ignored.
    for (const platform::UserInfo& bad :
         std::vector<platform::UserInfo>{{{"DeviceLocation", "12x"}},
                                         {{"DeviceName", "no location"}},
                                         {{"DeviceLocation", "99"}, {"productID", "0x3"}}}) {
        EXPECT_FALSE(devices.reciveDeviceInfoNotification(bad));
    }
    // The refused answer for location 99 must not leave a half-filled card behind.
    EXPECT_EQ(devices.rerirezDeviceList.size(), 2U);
    // A location not listed adds a card in series order.
    EXPECT_TRUE(devices.reciveDeviceInfoNotification(
        {{"DeviceLocation", "42"}, {"ModelNumber", "W1UA"}, {"productID", "768"}}));
    EXPECT_EQ(models(devices.rerirezDeviceList),
              (std::vector<std::string>{"W1UA", "Q4HA1E1102", "KB2A"}));
    // IDs arrive as decimal text: "768" is read as 768, while "0x3" above made the whole answer
    // fail.
    EXPECT_EQ(devices.rerirezDeviceList.front()->productID, 768U);

    // A rename with a name changes only that card.
    EXPECT_TRUE(
        devices.updateDeviceListNotification({{"DeviceLocation", "5"}, {"DeviceName", "New"}}));
    // W1UA now leads the list, so the card at location 5 is at index 1.
    EXPECT_EQ(devices.rerirezDeviceList[1]->deviceName, "New");
    EXPECT_EQ(devices.rerirezDeviceList[0]->deviceName, "");
    EXPECT_FALSE(
        devices.updateDeviceListNotification({{"DeviceLocation", "5x"}, {"DeviceName", "Y"}}));
}

TEST_F(DeviceOrder, TheFirstPreferredLanguageAloneDecides) {
    // Only the language part of the first entry counts: "en-JP" gives English despite its region
    // and the Japanese entry after it. A language the program lacks gives English, not the
    // fallback; the fallback is for an empty list.
    const struct {
        std::vector<std::string> preferred;
        AppLanguage expected;
    } cases[] = {
        {{"ja-JP", "en-US"}, AppLanguage::Japanese},
        {{"ja"}, AppLanguage::Japanese},
        {{"en-JP", "ja-JP"}, AppLanguage::English},
        {{"de-DE"}, AppLanguage::English},
        {{}, AppLanguage::Japanese},
    };
    for (const auto& c : cases) {
        // The fallback is Japanese in each case, so an English result cannot have come from it.
        EXPECT_EQ(AppDelegate::languageFromSystem(c.preferred, AppLanguage::Japanese), c.expected)
            << (c.preferred.empty() ? "(empty)" : c.preferred.front());
    }
}

}  // namespace
}  // namespace kalvero::hub
