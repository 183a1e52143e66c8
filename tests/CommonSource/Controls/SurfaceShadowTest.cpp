// A window's drop shadow drawn in its own surface, as on Wayland: the
// window's views keep their places in a body inside an even margin, the
// shadow shows in the margin under the body, and only the body takes input.
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/SurfaceShadow.h"
#include "CommonSource/Controls/WindowShadow.h"
#include "platform/ui/QtChild.h"
#include "support/WindowInput.h"

namespace kalvero {
namespace {

class SurfaceShadowTest : public test::ControlsTest {};

TEST_F(SurfaceShadowTest, TheBodyKeepsItsViewsAndTheMarginShowsTheShadowAndTakesNoInput) {
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        SCOPED_TRACE(theme == AppTheme::Dark ? "dark" : "light");
        AppParam::appTheme = theme;
        QWidget window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
        window.setAttribute(Qt::WA_TranslucentBackground);
        window.resize(300, 200);
        auto* ground = platform::makeChild<QWidget>(&window);
        ground->setGeometry(0, 0, 300, 200);
        ground->setStyleSheet("background: rgb(200, 60, 60);");
        auto* button = platform::makeChild<QPushButton>(ground);
        button->setText("OK");
        button->setGeometry(180, 150, 100, 30);
        QSignalSpy clicked(button, &QPushButton::clicked);

        // Wrapped as a dialog is, while it first shows: once its views are built.
        window.show();
        QWidget& body = SurfaceShadow::wrapViewsOf(window);
        const int margin = SurfaceShadow::margin();
        EXPECT_GE(margin, WindowShadow::kOffsetDown + 1);
        EXPECT_EQ(window.size(), QSize(300 + 2 * margin, 200 + 2 * margin));
        EXPECT_EQ(body.geometry(), QRect(margin, margin, 300, 200));
        // Centred as the window is: where the window system centres it.
        EXPECT_EQ(body.geometry().center(), window.rect().center());
        EXPECT_EQ(ground->parentWidget(), &body);
        EXPECT_EQ(ground->geometry(), QRect(0, 0, 300, 200));

        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_NE(window.windowHandle(), nullptr);
        EXPECT_EQ(window.windowHandle()->mask(), QRegion(body.geometry()));

        const QImage drawn =
            test::renderToPng(window, theme == AppTheme::Dark ? "surface-shadow-dark"
                                                              : "surface-shadow-light");
        // Just under the body's bottom edge the shadow darkens the margin;
        // the margin's far corner stays clear.
        const int under = body.geometry().bottom() + WindowShadow::kOffsetDown;
        EXPECT_GT(qAlpha(drawn.pixel(body.geometry().center().x(), under)), 0);
        EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
        EXPECT_TRUE(test::pixelIs(drawn, body.geometry().center().x(), margin + 5,
                                  QColor(200, 60, 60)));

        // The body's views take clicks where they are drawn.
        EXPECT_TRUE(test::input::click(*button));
        EXPECT_EQ(clicked.count(), 1);
    }
}

}  // namespace
}  // namespace kalvero
