#include <QTest>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "platform/core/NotificationCenter.h"
#include "q3app/Dialog/DialogAccessorySettings.h"
#include "q3app/Dialog/DialogFirmwareCheck.h"
#include "q3app/Dialog/DialogTestSupport.h"

namespace kalvero::test {
namespace {

void unplug() {
    platform::NotificationCenter::defaultCenter().post(
        std::string(AppParam::PLUGINOFF_CLOSE_DIALOG), {});
}

class AccessorySettingsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        sim.keyboard->profilePath = "loaded";
        AppParam::setDevice(sim.keyboard);
    }
    void TearDown() override {
        AppParam::setDevice(nullptr);
        DialogTest::TearDown();
    }
    void store(int value) {
        sim.keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 53, 0, value);
        sim.keyboard->_CMD_WriteWithUpdateROM(53);
        sim.clearLog();
    }

    SimKeyboard sim{"Q4HA1E1102"};
};

TEST_F(AccessorySettingsTest, OpensOnTheStoredSpacer) {
    const struct {
        int stored;
        bool none, twoMm, threeMm;
    } cases[] = {{0, true, false, false},
                 {1, false, true, false},
                 {2, false, false, true},
                 {7, false, false, false}};  // no such spacer: no radio
    for (const auto& c : cases) {
        store(c.stored);
        DialogAccessorySettings dialog;
        dialog.InitDialogItem();
        EXPECT_EQ(dialog.autoSpacerRadio1->isChecked(), c.none) << c.stored;
        EXPECT_EQ(dialog.autoSpacerRadio2->isChecked(), c.twoMm) << c.stored;
        EXPECT_EQ(dialog.autoSpacerRadio3->isChecked(), c.threeMm) << c.stored;
    }
}

TEST_F(AccessorySettingsTest, OkWritesOnlyAChangedSpacer) {
    store(0);
    DialogAccessorySettings dialog;
    dialog.mainController = &main;
    dialog.InitDialogItem();
    int code = runWhileUp(dialog, [&] {
        QTest::mouseClick(dialog.autoSpacerRadio2, Qt::LeftButton);
        dialog.pushOK();
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sim.writtenPages(), std::vector<int>{53});
    EXPECT_EQ(sim.romPage(53)[0], 1);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);

    AppParam::keyboardSettingsChanged = false;
    sim.clearLog();
    DialogAccessorySettings same;
    same.mainController = &main;
    same.InitDialogItem();
    code = runWhileUp(same, [&] { same.pushOK(); });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(sim.writtenPages().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);

    DialogAccessorySettings cancelled;
    cancelled.InitDialogItem();
    code = runWhileUp(cancelled, [&] {
        cancelled.pushRadioSpacer3();
        cancelled.pushCancel();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sim.writtenPages().empty());
    EXPECT_EQ(AppParam::spacerSetting, Q3_SpacerSetting::Spacer2mm);

    DialogAccessorySettings unplugged;
    unplugged.InitDialogItem();
    code = runWhileUp(unplugged, [&] {
        unplugged.pushRadioSpacer3();
        unplug();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sim.writtenPages().empty());
}

class FirmwareCheckTest : public DialogTest {
  protected:
    void TearDown() override {
        DialogFirmwareCheck::openUrl = nullptr;
        DialogTest::TearDown();
    }
};

TEST_F(FirmwareCheckTest, LinkOpensTheLocalisedPageAndEveryEndingTakesTheMaskAway) {
    std::vector<QUrl> opened;
    DialogFirmwareCheck::openUrl = [&opened](const QUrl& url) { opened.push_back(url); };
    for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
        AppParam::appLanguage = language;
        DialogFirmwareCheck notice;
        const int code = runWhileUp(notice, [&] {
            EXPECT_TRUE(main.hasMaskView());
            notice.mouseUpLinkView(notice.downloadURLView);
            notice.mouseUpLinkView(notice.downloadURLView);
            EXPECT_TRUE(notice.window()->isVisible());
            notice.pushOK();
        });
        EXPECT_EQ(code, 1);
        EXPECT_FALSE(main.hasMaskView());
    }
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0].toString(), QString("https://www.danovik.example/kalvero/firmware/en/"));
    EXPECT_EQ(opened[2].toString(), QString("https://www.danovik.example/kalvero/firmware/ja/"));

    const std::function<void(DialogFirmwareCheck&)> endings[] = {
        [](DialogFirmwareCheck& notice) { QTest::mouseClick(notice.closeButton, Qt::LeftButton); },
        [](DialogFirmwareCheck&) { unplug(); }};
    for (const auto& end : endings) {
        DialogFirmwareCheck notice;
        EXPECT_EQ(runWhileUp(notice, [&] { end(notice); }), 0);
        EXPECT_FALSE(main.hasMaskView());
    }
}

}  // namespace
}  // namespace kalvero::test
