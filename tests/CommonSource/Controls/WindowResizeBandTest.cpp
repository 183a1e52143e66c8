#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/WindowResizeBand.h"
#include "platform/ui/QtChild.h"

namespace kalvero {
namespace {

constexpr QColor kGround{200, 40, 40};

// A view that paints itself in one colour.
class Ground : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kGround); }
};

class WindowResizeBandTest : public test::ControlsTest {
  protected:
    // A window filled with one colour, with its band.
    WindowResizeBandTest() {
        window_.resize(300, 200);
        ground_ = platform::makeChild<Ground>(&window_);
        ground_->setGeometry(window_.rect());
        platform::makeChild<WindowResizeBand>(&window_);
    }

    // The pixels the window's backing store holds, which the window system
    // shows, are the ground whole.
    bool shownWhole() const {
        const auto* shown = dynamic_cast<const QImage*>(window_.backingStore()->paintDevice());
        if (shown == nullptr || shown->size() != window_.size()) {
            return false;
        }
        for (int y = 0; y < shown->height(); ++y) {
            for (int x = 0; x < shown->width(); ++x) {
                if (shown->pixelColor(x, y) != kGround) {
                    return false;
                }
            }
        }
        return true;
    }

    void resizeTo(QSize size) {
        window_.resize(size);
        ground_->setGeometry(window_.rect());
    }

    QWidget window_;
    QWidget* ground_ = nullptr;
};

// A press on the band remakes the window's store with room for the sizes a
// live resize goes through, and a size past that room remakes it again; each
// time the window is drawn whole in it, not left with the pixels the remade
// store happens to hold.
TEST_F(WindowResizeBandTest, TheWindowIsDrawnWholeInTheStoreItsBandRemakes) {
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownWhole(); }));

    const QPoint corner(window_.width() - 2, window_.height() - 2);
    QTest::mousePress(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, corner);
    QTest::mouseRelease(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, corner);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWhole(); })) << "after the press";

    // Twice the width and height: past the room made at the press.
    resizeTo(QSize(600, 400));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWhole(); })) << "at 600x400";
}

}  // namespace
}  // namespace kalvero
