#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/ui/ModalSession.h"
#include "support/QtMainLoop.h"
#include "support/WindowInput.h"

namespace kalvero::test {

// The colours an open pop-up (a drop-down's list or a menu) is drawn in,
// with its first row lit as under the pointer.
struct PopupColours {
    double darkShare = 0;  // of its pixels, those darker than mid-grey
    int bluish = 0;        // pixels of a saturated blue (a system highlight)
    int lit = 0;           // pixels of the lit row other than the ground
    std::string describe() const {
        return "dark share " + std::to_string(darkShare) + ", bluish " + std::to_string(bluish) +
               ", lit " + std::to_string(lit);
    }
};

// Lights the first row of `popup` by moving the pointer onto it, where it is
// drawn, and reads the colours; the picture is kept as "popup-<name>.png"
// where $KALVERO_UI_SNAPSHOTS names a folder.
inline PopupColours popupColours(QWidget& popup, const std::string& name) {
    QRect row;
    if (auto* menu = qobject_cast<QMenu*>(&popup)) {
        row = menu->actionGeometry(menu->actions().value(0));
        EXPECT_TRUE(input::moveTo(*menu, row.center()));
    } else if (auto* box = qobject_cast<QComboBox*>(popup.parentWidget())) {
        QAbstractItemView& list = *box->view();
        row = list.visualRect(list.model()->index(0, 0));
        EXPECT_TRUE(input::moveTo(*list.viewport(), row.center()));
        row.translate(list.viewport()->mapTo(&popup, QPoint()));
    }
    QApplication::processEvents();
    const QImage shot = popup.grab().toImage();
    if (const char* keep = std::getenv("KALVERO_UI_SNAPSHOTS")) {
        shot.save(QString::fromLocal8Bit(keep) + "/popup-" + QString::fromStdString(name) + ".png");
    }
    PopupColours colours;
    const QColor ground = shot.pixelColor(shot.width() / 2, shot.height() - 3);
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            dark += qGray(c.rgb()) < 128 ? 1 : 0;
            colours.bluish += c.blue() > c.red() + 60 && c.blue() > c.green() + 20 ? 1 : 0;
            colours.lit += row.contains(x, y) && c != ground ? 1 : 0;
        }
    }
    colours.darkShare = static_cast<double>(dark) / (shot.width() * shot.height());
    return colours;
}

// Opens a pop-up by `open`: in a window already up, or in the dialog that
// `openDialog` opens (then `open` gets the dialog's window and runs inside
// its modal run). Reads the pop-up's colours, then closes it and the dialog.
inline PopupColours openedPopupColours(const std::string& name,
                                       const std::function<void()>& openDialog,
                                       const std::function<void(QWidget* dialog)>& open) {
    PopupColours read;
    bool seen = false;
    QWidget* dialog = nullptr;
    input::WhenShown inPopup(
        [](QWidget& window) { return &window == QApplication::activePopupWidget(); },
        [&](QWidget& popup) {
            read = popupColours(popup, name);
            seen = true;
            popup.close();
            if (dialog != nullptr) {
                platform::ModalSession::stop(*dialog, 0);
            }
        });
    if (!openDialog) {
        open(nullptr);
    } else {
        input::WhenShown inDialog([&](QWidget& window) {
            dialog = &window;
            open(&window);
        });
        openDialog();
    }
    EXPECT_TRUE(pumpUntil([&] { return seen; }, kInputWait, Rounds::WithInput))
        << "the pop-up did not open";
    return read;
}

// A pop-up in the dark theme: a dark ground, a lit row, nothing blue.
inline void expectDarkPopup(const PopupColours& read) {
    EXPECT_GT(read.darkShare, 0.7) << read.describe();
    EXPECT_EQ(read.bluish, 0) << read.describe();
    EXPECT_GT(read.lit, 0) << read.describe();
}

}  // namespace kalvero::test
