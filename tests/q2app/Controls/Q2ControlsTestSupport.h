#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include "platform/ui/QtColor.h"
#include "platform/ui/UiTestSupport.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2::test {

using kalvero::test::colourNear;
using kalvero::test::containsColour;
using kalvero::test::pixelIs;
using kalvero::test::renderToPng;

// Each test of the older controls starts from the store's initial values.
class Q2ControlsTest : public ::testing::Test {
  protected:
    Q2ControlsTest() { kalvero::test::uiApplication(); }
    void SetUp() override { AppParam::resetForTesting(); }
    void TearDown() override { AppParam::resetForTesting(); }
};

inline QColor qcolor(const platform::Color& color) {
    return platform::toQColor(color);
}

}  // namespace kalvero::q2::test
