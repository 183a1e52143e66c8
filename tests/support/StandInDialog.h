#pragma once

#include <QLabel>
#include <QPalette>
#include <string>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero::test {

// A dialog for tests that need one up without caring which: the themed modal
// dialog showing the localised text of `name` and an OK button that ends it
// with 1. It is placed,
// masked and closed on unplugging as every dialog is.
class StandInDialog : public ThemedDialog {
  public:
    explicit StandInDialog(const std::string& name) : ThemedDialog(QSize(kWidth, kHeight)) {
        auto* body = platform::makeChild<BackgroundView>(window(), QRect(0, 0, kWidth, kHeight));
        body->backgroundColor = Theme::isDark() ? AppParam::MessageBackgroundColorDark
                                                : AppParam::MessageBackgroundColorLight;
        auto* label = platform::makeChild<QLabel>(body);
        label->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin,
                           kHeight - 3 * kMargin - kButtonHeight);
        label->setFont(platform::UiFont::bold(16));
        label->setAlignment(Qt::AlignCenter);
        label->setText(Theme::localized(name));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         Theme::color(AppParam::FontColorLight, AppParam::FontColorDark));
        label->setPalette(palette);
        auto* ok = platform::makeChild<ZTButton>(body);
        ok->setGeometry(kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight,
                        kButtonWidth, kButtonHeight);
        ok->setText(Theme::localized("OK"));
        QObject::connect(ok, &QAbstractButton::clicked, this, [this] { endModal(1); });
        setKeyButtons(ok, ok);
    }

  private:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 180;
    static constexpr int kMargin = 20;
    static constexpr int kButtonWidth = 100;
    static constexpr int kButtonHeight = 32;
};

}  // namespace kalvero::test
