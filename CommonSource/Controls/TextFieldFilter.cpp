/*
 * Judges an edit by the text it would leave, without touching the field. candidateOf builds that
 * text, decide checks its length first and then its number, and the answer goes back as a Decision
 * for the caller to apply. Nothing is kept between calls except the two compiled patterns.
 */
#include "CommonSource/Controls/TextFieldFilter.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kalvero {

TextFieldFilter::Edit TextFieldFilter::editBetween(const QString& before, const QString& after) {
    const int shorter = static_cast<int>(std::min(before.size(), after.size()));
    int head = 0;
    while (head < shorter && before[head] == after[head]) {
        ++head;
    }
    int tail = 0;
    // The tail stops where the head ended, so a repeated character is not counted twice: "aa" to
    // "aaa" gives head 2, tail 0 and an insertion of "a" at 2.
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    return Edit{before, head, static_cast<int>(before.size()) - head - tail,
                after.mid(head, after.size() - head - tail)};
}

QString TextFieldFilter::candidateOf(const Edit& edit) {
    // An edit that reaches outside the text changes nothing.
    if (edit.start < 0 || edit.length < 0 || edit.start + edit.length > edit.current.size()) {
        return edit.current;
    }
    QString candidate = edit.current;
    candidate.replace(edit.start, edit.length, edit.replacement);
    return candidate;
}

// An emoji outside the basic plane is 1 code point and 4 bytes, though QString::size() counts 2.
std::uint64_t TextFieldFilter::lengthOf(const QString& text, bool bytes) {
    return static_cast<std::uint64_t>(bytes ? text.toUtf8().size() : text.toUcs4().size());
}

QString TextFieldFilter::formatBound(double value) {
    return QLocale::system().toString(value, 'f', 1);
}

TextFieldFilter::Decision TextFieldFilter::decide(const Limits& limits, const Edit& edit) {
    QString candidate = candidateOf(edit);
    Decision decision;
    if (limits.maxChar != 0) {
        // Line feeds become spaces within the edit only; the limit still holds.
        const bool lineFeeds = limits.enterImpossible && edit.replacement.contains(QChar('\n'));
        if (lineFeeds) {
            Edit spaced = edit;
            spaced.replacement.replace(QChar('\n'), QChar(' '));
            candidate = candidateOf(spaced);
        }
        if (lengthOf(candidate, limits.checkMultibyte) > limits.maxChar) {
            return decision;
        }
        if (lineFeeds) {
            decision.showText = candidate;
        }
    }
    // Clearing the field is accepted even when the minimum is above 0.
    if (!limits.checkVal || candidate.isEmpty()) {
        decision.accept = true;
        return decision;
    }
    static const QRegularExpression signedBad(QStringLiteral("[^0-9-,.]+"));
    static const QRegularExpression unsignedBad(QStringLiteral("[^0-9,.]+"));
    if (candidate.contains(limits.minVal < 0 ? signedBad : unsignedBad)) {
        // A fresh Decision also drops any showText set above.
        return Decision{};
    }
    bool parsed = false;
    const double number = QLocale::system().toDouble(candidate, &parsed);
    if (!parsed || !std::isfinite(number)) {
        decision.accept = true;  // not a number yet: a lone minus sign or point
        return decision;
    }
    // An out-of-range number is refused but still reported: with a maximum of 100, 250.07 shows
    // 100 to one decimal and gives a stepperValue of 250.0.
    if (number < limits.minVal) {
        decision.showText = formatBound(limits.minVal);
    } else if (number > limits.maxVal) {
        decision.showText = formatBound(limits.maxVal);
    } else {
        decision.accept = true;
    }
    // Cut to tenths toward zero in floating point, defined for every finite number.
    decision.stepperValue = std::trunc(number * 10.0) / 10.0;
    return decision;
}

}  // namespace kalvero
