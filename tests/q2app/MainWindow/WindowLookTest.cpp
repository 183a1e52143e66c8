#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTColorButton.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/VersionInfo/DialogVersionInfo.h"
#include "platform/ui/ModalSession.h"
#include "q2app/Controls/DialogMessageBox.h"
#include "q2app/Controls/KeyboardListItem.h"
#include "q2app/Controls/KeyboardListItemView.h"
#include "q2app/Controls/KeyboardListView.h"
#include "q2app/Controls/MainTabView.h"
#include "q2app/Controls/MessageBoxPresenter.h"
#include "q2app/Controls/PulseImageView.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/FunctionTab/FunctionApcSettingController.h"
#include "q2app/FunctionTab/FunctionMOtherSettingController.h"
#include "q2app/FunctionTab/FunctionOtherSettingController.h"
#include "tests/q2app/MainWindow/Q2WindowRig.h"
#include "tests/support/TextFit.h"
#include "tests/support/WindowInput.h"

// The older window as it looks: one dark look whatever theme the desktop or
// the common settings hold, and every text whole in both languages, in the
// window, its menus and the dialogs its buttons and menus open.
namespace kalvero::q2::test {
namespace {

namespace input = kalvero::test::input;

const std::vector<FunctionTab> kMouseRow{FunctionTab::MButtonSetting, FunctionTab::MLedSetting,
                                         FunctionTab::MSensorSetting, FunctionTab::MOtherSetting};
const std::vector<FunctionTab> kKeyboardRow{FunctionTab::ApcSetting, FunctionTab::GamingSetting,
                                            FunctionTab::OtherSetting};

QPalette darkDesktop() {
    QPalette palette(QColor(40, 40, 40));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    return palette;
}

class WindowLook : public Q2WindowRig {
  protected:
    void TearDown() override {
        Q2WindowRig::TearDown();
        QApplication::setPalette(QPalette());
    }

    MainTabView& tab(FunctionTab function) {
        return *static_cast<MainTabView*>(controller->tabView(function));
    }

    // Where a picture may change with time or by a rule of its own: the
    // active tab's pulsing triangle, the caret of the field with the focus
    // and the button tab's segmented switch, which follows the theme of the
    // common settings.
    QRegion changing() const {
        QWidget& window = controller->window();
        QRegion region;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            const bool pulse = dynamic_cast<PulseImageView*>(widget) != nullptr;
            const bool segments = dynamic_cast<kalvero::ZTSegmentedControl*>(widget) != nullptr;
            if (widget->isVisible() && (pulse || segments || widget->hasFocus())) {
                region += QRect(widget->mapTo(&window, QPoint()), widget->size());
            }
        }
        return region;
    }

    // The window as each tab of `row` shows it, clicked one after the other.
    std::vector<QImage> pictures(const std::vector<FunctionTab>& row) {
        std::vector<QImage> shots;
        for (const FunctionTab function : row) {
            EXPECT_TRUE(input::click(tab(function)));
            QImage shot = controller->window().grab().toImage();
            QPainter blank(&shot);
            for (const QRect& rect : changing()) {
                blank.fillRect(rect, Qt::magenta);
            }
            blank.end();
            shots.push_back(std::move(shot));
        }
        return shots;
    }

    // Every shown label whose text is cut, named with `where`.
    static void expectWhole(const std::string& where, QWidget* root = nullptr) {
        for (const std::string& cut : kalvero::test::cutTexts(root)) {
            ADD_FAILURE() << where << ": " << cut;
        }
    }

    // Opens a dialog with a click on `opener` (at `at`), checks its texts and
    // leaves it with its Cancel (or only) button.
    void checkDialog(QWidget& opener, const std::string& name,
                     std::optional<QPoint> at = std::nullopt) {
        input::WhenShown inside([&](QWidget& window) {
            expectWhole(name, &window);
            for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
                const QString text = button->text();
                if (button->isVisible() &&
                    (text == Theme::localized("Cancel") || text == Theme::localized("No"))) {
                    EXPECT_TRUE(input::click(*button)) << name;
                    return;
                }
            }
            ADD_FAILURE() << name << " has no Cancel";
        });
        ASSERT_TRUE(input::click(opener, at)) << name;
        EXPECT_TRUE(inside.done()) << name;
    }

    // Clicks the row `function` of an open tab menu and checks the dialog it
    // opens; the menu has closed as the row ran.
    void chooseRow(TabMenuView& menu, FunctionItem function, const std::string& name) {
        for (TabMenuSettingItemView* row : menu.rows()) {
            if (row->function == function) {
                checkDialog(*row, name);
                EXPECT_FALSE(menu.isVisible()) << name;
                return;
            }
        }
        ADD_FAILURE() << "no row for " << name;
    }

    QPoint triangleOf(FunctionTab function) {
        return tab(function).triangleRect.center().toPoint();
    }
};

// The suite's light theme and a light or dark desktop change nothing of the
// window: every tab of the mouse and of the keyboard looks as it does in the
// dark theme on a light desktop.
TEST_F(WindowLook, OneDarkLookWhateverTheThemes) {
    struct Device {
        std::string line;
        std::vector<FunctionTab> row;
    };
    const Device devices[] = {{kMouseLine, kMouseRow}, {kApcKeyboardLine, kKeyboardRow}};
    struct Variant {
        AppTheme suite;
        bool darkDesktop;
        const char* name;
    };
    const Variant variants[] = {{AppTheme::Light, false, "light theme"},
                                {AppTheme::Dark, true, "dark desktop"},
                                {AppTheme::Light, true, "light theme, dark desktop"}};
    for (const Device& device : devices) {
        serve({device.line});
        start();
        const std::vector<QImage> reference = pictures(device.row);
        render(controller->window(), "look-reference");
        stop();
        for (const Variant& variant : variants) {
            q2::AppParam::appTheme = variant.suite;
            QApplication::setPalette(variant.darkDesktop ? darkDesktop() : QPalette());
            serve({device.line});
            start();
            const std::vector<QImage> shots = pictures(device.row);
            for (std::size_t i = 0; i < shots.size(); ++i) {
                QRegion differing;
                for (int y = 0; y < shots[i].height(); ++y) {
                    for (int x = 0; x < shots[i].width(); ++x) {
                        if (shots[i].pixel(x, y) != reference[i].pixel(x, y)) {
                            differing += QRect(x, y, 1, 1);
                        }
                    }
                }
                const QRect where = differing.boundingRect();
                EXPECT_TRUE(differing.isEmpty())
                    << variant.name << ", tab " << i << " of " << device.line << ": differs in ("
                    << where.x() << ", " << where.y() << ", " << where.width() << " × "
                    << where.height() << ")";
            }
            render(controller->window(), std::string("look-") + variant.name);
            stop();
            q2::AppParam::appTheme = AppTheme::Dark;
            QApplication::setPalette(QPalette());
        }
    }
}

// The mask's grey over a colour of the window.
int dimmed(int channel) {
    const double alpha = 160.0 / 255.0;
    return static_cast<int>(std::lround(56 * alpha + channel * (1 - alpha)));
}

// The places of `points` (window coordinates) whose colour in `under` is
// not `before`'s evenly dimmed by the mask, one a line; empty when none.
std::string unevenlyDimmed(const QImage& before, const QImage& under,
                           const std::vector<std::pair<std::string, QPoint>>& points) {
    std::string uneven;
    for (const auto& [name, point] : points) {
        const QColor was = before.pixelColor(point);
        const QColor is = under.pixelColor(point);
        if (std::abs(is.red() - dimmed(was.red())) > 2 ||
            std::abs(is.green() - dimmed(was.green())) > 2 ||
            std::abs(is.blue() - dimmed(was.blue())) > 2) {
            uneven += name + ": " + was.name().toStdString() + " became " +
                      is.name().toStdString() + "\n";
        }
    }
    return uneven;
}

// Under a dialog the window stays to be seen, dimmed evenly by the mask's
// grey: the body, the tab row to its end, and the footer with its buttons
// and the strips between them.
TEST_F(WindowLook, TheDialogMaskDimsTheWindowBelowEvenly) {
    serve({kMouseLine});
    start();
    QWidget& window = controller->window();
    const auto& v = controller->views();
    const auto at = [&window](QWidget* control, QPoint offset = {}) {
        return control->mapTo(&window, control->rect().center() + offset);
    };
    const QRect save = v.saveProfileButton->geometry();
    const QRect load = v.loadProfileButton->geometry();
    const std::vector<std::pair<std::string, QPoint>> points{
        {"body", at(v.pictureParent)},
        {"device list button", at(v.selectKeybordButton)},
        {"strip left of Save", at(v.saveProfileButton, {-save.width() / 2 - 20, 0})},
        {"strip between Save and Load",
         at(v.saveProfileButton, {(load.left() - save.left()) - save.width() / 2 - 5, 0})},
        {"footer right of Load", at(v.loadProfileButton, {load.width() / 2 + 8, 0})},
        {"tab row's end", at(v.tabBarView, {v.tabBarView->width() / 2 - 20, 0})},
    };
    const QImage before = window.grab().toImage();
    QImage under;
    input::WhenShown inSave([&](QWidget& dialog) {
        under = window.grab().toImage();
        render(window, "look-mask");
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->text() == Theme::localized("Cancel")) {
                EXPECT_TRUE(input::click(*button));
            }
        }
    });
    ASSERT_TRUE(input::click(*v.saveProfileButton));
    ASSERT_TRUE(inSave.done());
    EXPECT_EQ(unevenlyDimmed(before, under, points), "");
}

// The picker is up when a device chosen in it asks whether to save the
// changes: the question dims the picker too, which comes back as it was
// once the question is answered.
TEST_F(WindowLook, AQuestionOverThePickerDimsThePickerToo) {
    serve({kMouseLine, kPlainKeyboardLine});
    q2::AppParam::selectDeviceLocation = kMouse;
    start();
    q2::MessageBoxPresenter::install();
    QWidget& window = controller->window();
    const auto& v = controller->views();
    ASSERT_TRUE(input::click(*v.selectKeybordButton));
    KeyboardListView& list = controller->keyboardList();
    ASSERT_EQ(list.detailArray.size(), 2U);
    const auto inWindow = [&window](QWidget* control) {
        return control->mapTo(&window, control->rect().center());
    };
    const std::vector<std::pair<std::string, QPoint>> points{
        {"picker's Return button", inWindow(v.keyboardListReturnButton)},
        {"picker's ground", v.keyboardSelectView->mapTo(&window, QPoint(250, 8))},
    };
    const QImage before = window.grab().toImage();
    AppParam::keyboardSettingsChanged = true;
    QImage under;
    input::WhenShown inQuestion([&](QWidget& question) {
        under = window.grab().toImage();
        render(window, "look-mask-over-picker");
        platform::ModalSession::stop(question, 0);
    });
    QWidget* keyboard = list.detailArray[1]->view.data();
    ASSERT_TRUE(input::click(*keyboard));
    ASSERT_TRUE(inQuestion.done());
    EXPECT_EQ(unevenlyDimmed(before, under, points), "");
    EXPECT_FALSE(input::unreachable(*v.keyboardListReturnButton, {10, 10}).has_value())
        << *input::unreachable(*v.keyboardListReturnButton, {10, 10});
}

class WindowTexts : public WindowLook, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        WindowLook::SetUp();
        preferredLanguages = {GetParam()};
        // The questions come up in their own boxes.
        MessageBoxPresenter::install();
    }
};

TEST_P(WindowTexts, MouseWindowMenusAndDialogsShowTheirTextsWhole) {
    serve({kMouseLine});
    start();
    for (const FunctionTab function : kMouseRow) {
        ASSERT_TRUE(input::click(tab(function)));
        expectWhole("mouse tab " + std::to_string(static_cast<int>(function)));
    }
    ASSERT_TRUE(
        input::click(tab(FunctionTab::MOtherSetting), triangleOf(FunctionTab::MOtherSetting)));
    auto& other = dynamic_cast<FunctionMOtherSettingController&>(
        controller->tabController(FunctionTab::MOtherSetting));
    ASSERT_TRUE(other.menuView && other.menuView->isVisible());
    render(controller->window(), std::string("texts-mouse-menu-") + GetParam());
    chooseRow(*other.menuView, FunctionItem::FolderSetting, "profile folder");

    const auto& v = controller->views();
    checkDialog(*v.saveProfileButton, "mouse profile save");
    checkDialog(*v.loadProfileButton, "mouse profile load");

    // A change makes the send button ask its question.
    ASSERT_TRUE(input::click(tab(FunctionTab::MSensorSetting)));
    ASSERT_TRUE(input::click(tab(FunctionTab::MLedSetting)));
    for (QWidget* widget : controller->window().findChildren<QWidget*>()) {
        const auto* colour = dynamic_cast<kalvero::ZTColorButton*>(widget);
        if (colour != nullptr && colour->isVisible() && !colour->isDefault) {
            ASSERT_TRUE(input::click(*widget));
            break;
        }
    }
    ASSERT_TRUE(v.sendButton->isVisible());
    checkDialog(*v.sendButton, "store question");

    // The window's menu, in the tab menus' dark panel, and its About window.
    input::WhenShown menu(
        [](QWidget& window) { return qobject_cast<QMenu*>(&window) != nullptr; },
        [&](QWidget& window) {
            EXPECT_EQ(window.palette().color(QPalette::Window), QColor(53, 47, 45));
            render(window, std::string("texts-more-menu-") + GetParam());
            EXPECT_TRUE(input::choose(static_cast<QMenu&>(window), Theme::localized("AboutMenu")));
        });
    ASSERT_TRUE(input::click(*v.menuButton));
    ASSERT_TRUE(menu.done());
    ASSERT_TRUE(controller->dialogVersionInfo());
    expectWhole("about", controller->dialogVersionInfo()->window());
    EXPECT_TRUE(input::click(*controller->dialogVersionInfo()->okButton));
}

TEST_P(WindowTexts, KeyboardWindowMenusAndDialogsShowTheirTextsWhole) {
    serve({kApcKeyboardLine});
    start();
    for (const FunctionTab function : kKeyboardRow) {
        ASSERT_TRUE(input::click(tab(function)));
        expectWhole("keyboard tab " + std::to_string(static_cast<int>(function)));
    }
    ASSERT_TRUE(
        input::click(tab(FunctionTab::OtherSetting), triangleOf(FunctionTab::OtherSetting)));
    auto& other = dynamic_cast<FunctionOtherSettingController&>(
        controller->tabController(FunctionTab::OtherSetting));
    ASSERT_TRUE(other.menuView && other.menuView->isVisible());
    render(controller->window(), std::string("texts-keyboard-menu-") + GetParam());
    chooseRow(*other.menuView, FunctionItem::IndicatorLedSettings, "indicator LEDs");
    ASSERT_TRUE(
        input::click(tab(FunctionTab::OtherSetting), triangleOf(FunctionTab::OtherSetting)));
    chooseRow(*other.menuView, FunctionItem::FWUpdate, "firmware file");

    ASSERT_TRUE(input::click(tab(FunctionTab::ApcSetting)));
    ASSERT_TRUE(input::click(tab(FunctionTab::ApcSetting), triangleOf(FunctionTab::ApcSetting)));
    render(controller->window(), std::string("texts-apc-menu-") + GetParam());
    auto& apc = dynamic_cast<FunctionApcSettingController&>(
        controller->tabController(FunctionTab::ApcSetting));
    ASSERT_TRUE(apc.menuView && apc.menuView->isVisible());
    ASSERT_TRUE(input::click(*apc.menuView->rows().front()));  // Separate
    expectWhole("APC tab with its levels");
    ASSERT_TRUE(input::click(
        *apc.menuView,
        apc.menuView->mapFromGlobal(
            tab(FunctionTab::ApcSetting).mapToGlobal(triangleOf(FunctionTab::ApcSetting)))));

    const auto& v = controller->views();
    checkDialog(*v.saveProfileButton, "keyboard profile save");
    checkDialog(*v.loadProfileButton, "keyboard profile load");
    checkDialog(*v.sendButton, "store question");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowTexts, ::testing::Values("en", "ja"));

}  // namespace
}  // namespace kalvero::q2::test
