#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/UiTestSupport.h"
#include "support/TestMainController.h"

namespace kalvero::test {

// A small keyboard in a 400 x 200 picture (y-up): an LED window listed
// first, five keys in a row (numbers 1-5), an L-shaped Enter (6), two keys
// that overlap (7, 8) and a key numbered outside the per-key tables (200).
class KeyboardFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    KeyboardFixture() { uiApplication(); }

    void SetUp() override {
        AppParam::resetForTesting();
        AppParam::appTheme = AppTheme::Light;
        AppParam::mainController = &main;
        keyboard = std::make_shared<KeyboardEntryQ3>();
        keyboard->keyboardKeytopColor = Q3_KeyboardColor::Black;
        auto& keys = keyboard->keytopList;
        keys.push_back(key(KeytopEntryType::LedIndicator, 0, {rect(360, 170, 20, 10)}));
        for (int i = 0; i < 5; ++i) {
            keys.push_back(key(KeytopEntryType::Button, i + 1, {rect(10 + 40 * i, 100, 40, 40)}));
        }
        keys.push_back(key(KeytopEntryType::Button, 6,
                           {rect(220, 100, 60, 40), rect(230, 60, 50, 40)}, "Enter"));
        keys.push_back(key(KeytopEntryType::Button, 7, {rect(10, 20, 60, 40)}));
        keys.push_back(key(KeytopEntryType::Button, 8, {rect(50, 20, 60, 40)}));
        keys.push_back(key(KeytopEntryType::Button, 200, {rect(300, 20, 40, 40)}));
        keyboard->cropFrameWidth = 3;
        AppParam::setDevice(keyboard);
    }

    void TearDown() override {
        AppParam::setDevice(nullptr);
        AppParam::resetForTesting();
    }

    static platform::Rect rect(double x, double y, double w, double h) {
        return platform::Rect{platform::Point{x, y}, platform::Size{w, h}};
    }

    // A key whose top is its frame inset by 2 points.
    static KeytopEntryQ3 key(KeytopEntryType type, int code, std::vector<platform::Rect> frames,
                             const std::string& name = "") {
        KeytopEntryQ3 k;
        k.type = type;
        k.code = code;
        k.name = name;
        k.frame = frames;
        for (const auto& f : frames) {
            k.keytop.push_back(
                rect(f.origin.x + 2, f.origin.y + 2, f.size.width - 4, f.size.height - 4));
        }
        return k;
    }

    KeytopEntryQ3& keyNumbered(int code) {
        for (auto& k : keyboard->keytopList) {
            if (k.code == code && k.type == KeytopEntryType::Button) {
                return k;
            }
        }
        throw std::runtime_error("no such key");
    }

    // The centre of a key's first rectangle in view (top-left) coordinates.
    QPoint centreOf(int code) {
        const auto& f = keyNumbered(code).frame.front();
        return QPoint(static_cast<int>(f.origin.x + f.size.width / 2),
                      kHeight - static_cast<int>(f.origin.y + f.size.height / 2));
    }

    // A y-up point of the picture in view coordinates.
    static QPoint at(double x, double y) {
        return QPoint(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    }

    void setCounter(int code, std::uint32_t count) {
        const int index = code - 1;
        keyboard->SetMemoryMapWord(Q3_MemorySurface::RAM, 128, 2 * index,
                                   static_cast<int>(count >> 16));
        keyboard->SetMemoryMapWord(Q3_MemorySurface::RAM, 128, 2 * index + 1,
                                   static_cast<int>(count & 0xFFFF));
    }

    void setKeymapWord(int page, int code, std::uint16_t word) {
        keyboard->SetMemoryMapWord(Q3_MemorySurface::ROM, page, code - 1, word);
    }

    TestMainController main;
    std::shared_ptr<KeyboardEntryQ3> keyboard;
};

// The rectangle around the pixels of `area` that are not transparent.
inline QRect inkBox(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).alpha() > 64) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

// Whether some pixel of `area` is near `colour` (a glyph's core).
inline bool containsInk(const QImage& image, const QRect& area, const QColor& colour) {
    return containsColour(image, area, colour, 40);
}

}  // namespace kalvero::test
