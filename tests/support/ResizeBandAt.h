#pragma once

#include <gtest/gtest.h>

#include <QCursor>
#include <QPoint>
#include <QWidget>
#include <vector>

#include "CommonSource/Controls/WindowResizeBand.h"
#include "support/WindowInput.h"
#include "support/WindowSizes.h"

namespace kalvero::test {

// Where the pointer finds the band by which the user resizes a main window
// (WindowResizeBand), at the size `size` gives it: along each edge and at
// each corner of a normal window, with the resize shape of that edge and the
// edges a press there moves; nowhere when maximised or in full screen. No
// pixel of a header button lies under it.
inline void expectResizeBandAt(QWidget& window, WindowSize size,
                               const std::vector<QWidget*>& headerButtons) {
    using Band = WindowResizeBand;
    const int w = window.width();
    const int h = window.height();
    const int deepest = Band::kWidth - 1;
    const int reach = Band::kCornerReach;
    struct Place {
        QPoint at;
        Qt::Edges edges;
        Qt::CursorShape shape;
    };
    const Place places[] = {
        {{0, 0}, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor},
        {{w / 2, deepest}, Qt::TopEdge, Qt::SizeVerCursor},
        {{w - 1, 0}, Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor},
        {{w - 1 - deepest, h / 2}, Qt::RightEdge, Qt::SizeHorCursor},
        {{w - 1, h - 1}, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
        {{w - 1, h - reach}, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
        {{w - 1, h - reach - 1}, Qt::RightEdge, Qt::SizeHorCursor},
        {{w / 2, h - 1}, Qt::BottomEdge, Qt::SizeVerCursor},
        {{reach - 1, h - 1 - deepest}, Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor},
        {{deepest, h / 2}, Qt::LeftEdge, Qt::SizeHorCursor},
        // Just inside the band the window's own views take the pointer.
        {{w / 2, deepest + 1}, {}, Qt::ArrowCursor},
        {{w - 2 - deepest, h / 2}, {}, Qt::ArrowCursor},
    };
    const bool normal = size == WindowSize::Minimum;
    for (const Place& place : places) {
        SCOPED_TRACE(::testing::Message() << "at " << place.at.x() << "," << place.at.y());
        ASSERT_TRUE(input::moveTo(window, place.at));
        auto* band = dynamic_cast<Band*>(window.childAt(place.at));
        if (!normal || !place.edges) {
            EXPECT_EQ(band, nullptr) << "the band lies there";
            continue;
        }
        ASSERT_NE(band, nullptr) << "no band there";
        EXPECT_EQ(band->edgesAt(place.at), place.edges);
        EXPECT_EQ(band->cursor().shape(), place.shape);
    }
    for (QWidget* button : headerButtons) {
        const QRect r = button->rect();
        for (const QPoint at : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            const auto why = input::unreachable(*button, at);
            EXPECT_FALSE(why) << *why;
        }
    }
}

}  // namespace kalvero::test
