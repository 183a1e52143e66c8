/*
 * Drives a KeyboardView with synthetic mouse events and drag payloads and checks the results:
 * selected keys, the metered key, keymap words in the memory map, tool tips and whether polling is
 * suspended. Mouse events are delivered through Qt, while drops call performDragOperation
 * directly. A selection runs from press over moves to release, and the release hands it to the
 * delegate. Which actions take effect depends on functionTabSelect; the fixture starts on the APC
 * tab and the keymap tests switch away from it. The last test repeats a drop with a keyboard
 * connected to a rig and looks at the page that arrived.
 */
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include "CommonSource/Device/KeyboardRig.h"
#include "CommonSource/Utility/KeyMap.h"
#include "KeyboardFixture.h"
#include "q3app/KeyboardView/KeyCodeDrag.h"
#include "q3app/KeyboardView/KeyboardCropView.h"
#include "q3app/KeyboardView/KeyboardIlluminationView.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewDelegate.h"

namespace kalvero::test {
using namespace kalvero::q3;
namespace {

// Records the keys picked when the view hands its selection over.
class SelectionRecorder : public KeyboardViewDelegate {
  public:
    // The codes are copied during the call because the view clears the selection once the delegate
    // returns. They come out in the order of keytopList, not in the order in which the pointer met
    // the keys.
    void applyKeySelect() override {
        ++calls;
        picked.clear();
        const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
        for (const auto& k : keyboard->keytopList) {
            if (k.select) {
                picked.push_back(k.code);
            }
        }
    }
    int calls = 0;
    std::vector<int> picked;
};

// A press names its button and also holds it, a move names none and only holds, a release names
// the button and holds none. sendEvent delivers before it returns, so the next line can check the
// effect, and it leaves the event's ownership here, which is why a local will do.
void sendMouse(QWidget& view, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

// The bytes go in unchanged, so malformed payloads reach the view exactly as the test wrote them.
std::unique_ptr<QMimeData> payload(const QByteArray& bytes) {
    auto data = std::make_unique<QMimeData>();
    data->setData(KeyCodeDrag::kType, bytes);
    return data;
}

class KeyboardViewTest : public KeyboardFixture {
  protected:
    // The view belongs to its parent, which deletes it. It has the size of the fixture's picture,
    // so view and picture coordinates differ only in the direction of y. A level colour is chosen
    // as paint colour, since a press selects nothing without one.
    void SetUp() override {
        KeyboardFixture::SetUp();
        parent.resize(kWidth, kHeight);
        view = new KeyboardView(&parent);
        view->setGeometry(0, 0, kWidth, kHeight);
        view->initView();
        view->delegate = &recorder;
        AppParam::functionTabSelect = FunctionTab::ApcSetting;
        AppParam::appCropMode = CropMode::Area;
        AppParam::paintColor = AppParam::ColorButtonApcLevel2;
    }

    void press(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        sendMouse(*view, QEvent::MouseButtonPress, at, button, button);
    }
    void drag(const QPoint& at) {
        sendMouse(*view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    void release(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        sendMouse(*view, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    // A move with no button held is a hover. If the view leaves its tip alone, the text of the
    // previous hover is returned, which the end of the ToolTips test makes use of.
    QString toolTipAt(const QPoint& at) {
        sendMouse(*view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        return view->toolTip();
    }
    std::uint16_t keymapWord(int page, int code) {
        return keyboard->RefMemoryMapWord(Q3_MemorySurface::ROM, page, code - 1);
    }

    QWidget parent;
    KeyboardView* view = nullptr;
    SelectionRecorder recorder;
};

// Even with nothing to paint, the press drops the earlier selection of key 4 and suspends polling
// until the release. The delegate is not called, as no key was picked.
TEST_F(KeyboardViewTest, PressWithoutALevelSuspendsPollingAndSelectsNothing) {
    AppParam::paintColor = AppParam::ColorButtonClear;
    keyNumbered(4).select = true;
    press(centreOf(1));
    EXPECT_TRUE(main.isPolingSuspend);
    EXPECT_FALSE(keyNumbered(4).select);
    EXPECT_FALSE(keyNumbered(1).select);
    EXPECT_TRUE(view->keyboardCropView->_indexSetToReturn.empty());
    release(centreOf(1));
    EXPECT_FALSE(main.isPolingSuspend);
    EXPECT_EQ(recorder.calls, 0);
}

// The set holds positions in keytopList, not key numbers. The LED window takes position 0, so key
// 1 happens to be at position 1. Only the key under the press is framed and metered, though all
// five are handed over.
TEST_F(KeyboardViewTest, DragOverFiveKeysFramesTheFirstAndHandsOverAll) {
    press(centreOf(1));
    for (int code = 2; code <= 5; ++code) {
        drag(centreOf(code));
    }
    release(centreOf(5));
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.picked, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(view->keyboardCropView->_indexSetToReturn, (std::set<int>{1}));
    EXPECT_EQ(AppParam::kyboard_ScanStroke, 1);
    EXPECT_FALSE(keyNumbered(3).select);  // cleared after the hand-over
}

// A right press moves the metered key and leaves the selection alone, but it suspends polling just
// as a left press does.
TEST_F(KeyboardViewTest, RightClickMetersAKeyWithoutSelectingIt) {
    press(centreOf(3), Qt::RightButton);
    EXPECT_EQ(AppParam::kyboard_ScanStroke, 3);
    EXPECT_FALSE(keyNumbered(3).select);
    EXPECT_TRUE(main.isPolingSuspend);
    release(centreOf(3), Qt::RightButton);
    EXPECT_FALSE(main.isPolingSuspend);
    press(at(5, 5), Qt::RightButton);  // between keys: the metered key stays
    EXPECT_EQ(AppParam::kyboard_ScanStroke, 3);
}

TEST_F(KeyboardViewTest, PressesOffTheApcTabDoNothing) {
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    press(centreOf(1));
    EXPECT_FALSE(main.isPolingSuspend);
    EXPECT_TRUE(view->keyboardCropView->_indexSetToReturn.empty());
}

// A payload counts only as plain decimal digits from 0 to 65535: a sign, a space, a line break, a
// hexadecimal prefix, an empty text or 65536 is refused whole. The word is set to 0x0099 before
// each case, so a write left by the case before cannot pass for one of its own.
TEST_F(KeyboardViewTest, DropsWriteTheShownKeymapOnlyWhenWellFormed) {
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    const int page = 64;
    struct Case {
        QByteArray bytes;
        bool writes;
    };
    const Case cases[] = {{"4", true},      {"65535", true}, {"", false},
                          {"65536", false}, {" 4", false},   {"4\n", false},
                          {"-1", false},    {"0x10", false}, {"\xff", false}};
    for (const auto& c : cases) {
        setKeymapWord(page, 2, 0x0099);
        const auto data = payload(c.bytes);
        view->performDragOperation(data.get(), centreOf(2), view);
        EXPECT_EQ(keymapWord(page, 2) != 0x0099, c.writes) << c.bytes.toStdString();
    }
    // A drop from outside this program writes nothing, nor does one on a key
    // outside the tables or between keys.
    setKeymapWord(page, 2, 0x0099);
    AppParam::keyboardSettingsChanged = false;
    const auto data = payload("4");
    // The third argument is the source of the drag; null stands for a drag that began outside the
    // program. Key 200 and the point between keys have a proper source and payload, so only the
    // target can be the reason for refusing them.
    view->performDragOperation(data.get(), centreOf(2), nullptr);
    view->performDragOperation(data.get(), centreOf(200), view);
    view->performDragOperation(data.get(), at(5, 5), view);
    EXPECT_EQ(keymapWord(page, 2), 0x0099);
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

// Whether a key is Fn is decided by its word on the normal side, page 64, even while the function
// side, page 72, is shown. There the drop is refused and the word stays 0. On the normal side the
// same key accepts it, and 4 replaces 0x1000.
TEST_F(KeyboardViewTest, TheFnKeyTakesNoDropOnTheFunctionSide) {
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    setKeymapWord(64, 1, 0x1000);
    AppParam::keymapDispSide = KeymapSide::Function;
    // This lookup takes picture coordinates with y upwards: (30, 120) is the middle of key 1,
    // whose frame runs from (10, 100) to (50, 140).
    const int index = *view->keyboardCropView->indexeOfIntersectingPoint(platform::Point{30, 120});
    EXPECT_TRUE(view->isTargetFnKeyInSurfaceFn(index));
    const auto data = payload("4");
    view->performDragOperation(data.get(), centreOf(1), view);
    EXPECT_EQ(keymapWord(72, 1), 0);
    AppParam::keymapDispSide = KeymapSide::Normal;
    EXPECT_FALSE(view->isTargetFnKeyInSurfaceFn(index));
    view->performDragOperation(data.get(), centreOf(1), view);
    EXPECT_EQ(keymapWord(64, 1), 4);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
}

// Each kind of word has its own source for the tip. For 0x10C2 it is the name stored at page 16,
// from 8 + 4 * 2; for a plain usage it is the KeyMap text; for a shortcut it is built from the
// bytes on page 45.
TEST_F(KeyboardViewTest, ToolTips) {
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    keyboard->SetMemoryMapAscii(Q3_MemorySurface::ROM, 8 + 4 * 2, "Greeting", 16);
    setKeymapWord(64, 1, 0x10C2);
    setKeymapWord(64, 2, 0x0004);
    setKeymapWord(64, 3, 0x10E8);
    EXPECT_TRUE(toolTipAt(centreOf(1)).endsWith(" Greeting"));
    EXPECT_EQ(toolTipAt(centreOf(2)).toStdString(), KeyMap::usage2text(4));
    EXPECT_EQ(toolTipAt(centreOf(3)).toStdString(), KeyMap::usage2text(0x10E8));
    EXPECT_EQ(toolTipAt(centreOf(5)), QString());    // nothing assigned
    EXPECT_EQ(toolTipAt(centreOf(200)), QString());  // outside the tables

    // Shortcut 0: left Control + A.
    keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 45, 0, 0x01);
    keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 45, 1, 0x04);
    setKeymapWord(64, 4, 0x10E0);
    EXPECT_TRUE(toolTipAt(centreOf(4)).contains(" + "));
    // With sixteen shortcut keys 0x10E8 is the ninth: left Shift alone.
    keyboard->keyboardSupport_Shortcut16 = true;
    // Each shortcut takes two bytes, so the ninth starts at byte 16: 0x10E8 - 0x10E0 = 8, and 8 *
    // 2 = 16. Before the switch to sixteen shortcuts the same word gave the plain KeyMap text,
    // which is what the comparison below rules out.
    keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 45, 16, 0x02);
    EXPECT_NE(toolTipAt(centreOf(3)).toStdString(), KeyMap::usage2text(0x10E8));
    EXPECT_FALSE(toolTipAt(centreOf(3)).isEmpty());

    AppParam::functionTabSelect = FunctionTab::ApcSetting;
    keyboard->keyboardSupport_3rdGenAPC = true;
    keyboard->apcFunction = FunctionItem::Separate1;
    // Distances are stored in hundredths of a millimetre, one word for each user level counted
    // from 0: User03 reads word 2, and 150 becomes 1.5mm. Separate1 takes the level from
    // apcLevel[0].
    keyboard->SetMemoryMapWord(Q3_MemorySurface::ROM, 5, 2, 150);
    keyNumbered(1).apcLevel[0] = ApcLevel::User03;
    keyNumbered(2).apcLevel[0] = ApcLevel::Level2;
    EXPECT_EQ(toolTipAt(centreOf(1)), QString("1.5mm"));
    EXPECT_EQ(toolTipAt(centreOf(2)), QString());  // no user level: no distance
    // Puts 1.5mm back, as the hover over key 2 had emptied the tip. Without this step the last
    // check could not tell an untouched tip from an empty one.
    toolTipAt(centreOf(1));
    keyboard->apcFunction = FunctionItem::Collective;
    EXPECT_EQ(toolTipAt(centreOf(2)), QString("1.5mm"));  // left as it was
}

// Comparing the child lists catches both added and replaced objects, since they hold pointers. Qt
// stacks later siblings above earlier ones, so the crop view lies on top with the illumination
// view directly beneath it.
TEST_F(KeyboardViewTest, ASecondInitViewKeepsOneOfEachLayer) {
    const auto before = view->children();
    view->initView();
    EXPECT_EQ(view->children(), before);
    const auto widgets = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(widgets.size(), 6);
    EXPECT_EQ(widgets.back(), view->keyboardCropView);
    EXPECT_EQ(widgets[4], view->keyboardIlluminationView);
}

// The drop end to end: the simulated Q4 holds the page the drop sent.
class KeyboardViewSimTest : public ::testing::Test {
  protected:
    KeyboardViewSimTest() { uiApplication(); }
    void SetUp() override { AppParam::resetForTesting(); }
    void TearDown() override {
        AppParam::setDevice(nullptr);
        AppParam::resetForTesting();
    }
};

// A page holds 32 bytes, so the key's word lies beyond the page it is addressed by: key 20 is word
// 19, byte 38 counted from page 88, which is byte 6 of page 89. That one page is sent, with the
// high byte first, and polling is stopped and started once around it.
TEST_F(KeyboardViewSimTest, DropOnKey20OfSurfaceBFunctionSideSendsPage89) {
    KeyboardRig rig("Q4HA1E1102");
    auto keyboard = std::make_shared<KeyboardEntryQ3>();
    connect(*keyboard, "Q4HA1E1102");
    TestMainController main;
    AppParam::mainController = &main;
    AppParam::setDevice(keyboard);
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    AppParam::keymapDispSurface = KeymapSurface::B_Surface;
    AppParam::keymapDispSide = KeymapSide::Function;
    QWidget parent;
    parent.resize(1000, 400);
    // Declared after its parent, so it is destroyed first and leaves the parent's child list
    // before the parent deletes its children.
    KeyboardView view(&parent);
    view.setGeometry(0, 0, 1000, 400);
    view.initView();
    const auto found = std::find_if(keyboard->keytopList.begin(), keyboard->keytopList.end(),
                                    [](const KeytopEntryQ3& k) { return k.code == 20; });
    ASSERT_NE(found, keyboard->keytopList.end());
    const auto& f = found->frame.front();
    const QPointF centre(f.origin.x + f.size.width / 2, 400 - (f.origin.y + f.size.height / 2));
    // Connecting has already produced traffic; clearing the log leaves only what the drop sends.
    rig.clearLog();
    const auto data = payload("4");
    view.performDragOperation(data.get(), centre, &view);
    EXPECT_EQ(keyboard->RefMemoryMapWord(Q3_MemorySurface::ROM, 88, 19), 0x0004);
    EXPECT_EQ(rig.pages(0xC2), std::vector<int>{89});
    const auto page = rig.workingPage(89);
    EXPECT_EQ(page[6], 0x00);
    EXPECT_EQ(page[7], 0x04);
    EXPECT_EQ(main.pollingStops, 1);
    EXPECT_EQ(main.pollingStarts, 1);
    keyboard->close(true);
}

}  // namespace
}  // namespace kalvero::test
