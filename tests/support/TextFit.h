#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>
#include <QStringList>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QWidget>
#include <string>
#include <vector>

// One check for every window the programs open: a label's text must be drawn
// whole, neither cut at the bottom (a descender lost to a short label) nor at
// its side without the ellipsis that says so, nor clipped by what holds it.
namespace kalvero::test {

namespace textfit {

inline QString plainText(const QLabel& label) {
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    return rich ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text();
}

// The rectangle the label's text takes, laid out as QLabel lays it out.
inline QRect textRect(const QLabel& label, const QString& text) {
    const QFontMetrics metrics(label.font());
    const int margin = label.margin();
    const QRect area = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    QSize needed;
    if (label.wordWrap()) {
        needed = metrics.boundingRect(area, int(label.alignment()) | Qt::TextWordWrap, text).size();
    } else {
        int width = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        needed = QSize(width, metrics.height() + metrics.lineSpacing() * int(lines.size() - 1));
    }
    return QStyle::alignedRect(label.layoutDirection(), label.alignment(), needed, area);
}

}  // namespace textfit

// What is wrong with the label's text, or an empty string when it shows whole.
inline std::string cutText(const QLabel& label) {
    const QString text = textfit::plainText(label);
    if (text.trimmed().isEmpty() || !label.isVisible()) {
        return {};
    }
    const int margin = label.margin();
    const QRect area = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const QRect drawn = textfit::textRect(label, text);
    const std::string name = "\"" + text.toStdString() + "\"";
    if (drawn.height() > area.height()) {
        return name + " needs " + std::to_string(drawn.height()) + " px of height, has " +
               std::to_string(area.height());
    }
    if (drawn.width() > area.width() && !text.endsWith(QChar(0x2026))) {
        return name + " needs " + std::to_string(drawn.width()) + " px of width, has " +
               std::to_string(area.width()) + ", and ends without \"…\"";
    }
    // Only the part on screen counts: a parent or a sibling in front cuts it.
    const QRect onScreen = drawn.intersected(area);
    if (!QRegion(onScreen).subtracted(label.visibleRegion()).isEmpty()) {
        return name + " is clipped by what holds or covers it";
    }
    return {};
}

// The same for a one-line field serving as a label (read-only, not taking
// the pointer): its text must have the font's height; the programs' themed
// fields end a text too wide for them in "…" as they draw it. Entries are
// not labels: they scroll their text.
inline std::string cutText(const QLineEdit& field) {
    if (!field.isReadOnly() || !field.testAttribute(Qt::WA_TransparentForMouseEvents) ||
        field.text().trimmed().isEmpty() || !field.isVisible()) {
        return {};
    }
    const QRect area = field.contentsRect().marginsRemoved(field.textMargins());
    const int needed = QFontMetrics(field.font()).height();
    if (needed > area.height()) {
        return "\"" + field.text().toStdString() + "\" needs " + std::to_string(needed) +
               " px of height, has " + std::to_string(area.height());
    }
    return {};
}

// Every shown label under `root` (or in every top-level window) whose text is
// cut, each named with its window's title or class.
inline std::vector<std::string> cutTexts(QWidget* root = nullptr) {
    std::vector<std::string> found;
    const auto check = [&](QWidget* top) {
        if (!top->isVisible()) {
            return;
        }
        const std::string where = top->windowTitle().isEmpty()
                                      ? std::string(top->window()->metaObject()->className())
                                      : top->windowTitle().toStdString();
        for (const QLabel* label : top->findChildren<QLabel*>()) {
            if (std::string why = cutText(*label); !why.empty()) {
                found.push_back(where + ": " + why);
            }
        }
    };
    if (root != nullptr) {
        check(root);
    } else {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            check(top);
        }
    }
    return found;
}

}  // namespace kalvero::test
