/*
 * Stateless text helpers that work on whole Unicode characters where single UTF-16 units would
 * split them. A name goes through trimmed and then isSafeName, so a name of spaces alone arrives
 * empty and is refused. A comment is measured by graphemeCount while it is typed, and trimmed and
 * percent-encoded when it is saved.
 */
#include "q2app/Dialog/ProfileSaveText.h"

#include <QList>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <cstdio>

namespace kalvero::q2 {
namespace {

// Line breaks are control characters, not Separator_Space, so they do not count; the no-break
// space U+00A0 and the ideographic space U+3000 do.
bool isTrimmedSpace(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// The percent sign is not among the kept characters, so a typed "%" becomes "%25" and cannot be
// mistaken for an escape.
bool keptInComment(char32_t scalar) {
    if (scalar < 0x80) {
        const char c = static_cast<char>(scalar);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               QByteArrayView("!*'();:@&=+$,/?#[]-._~").contains(c);
    }
    switch (QChar::category(scalar)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString ProfileSaveText::trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmedSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isTrimmedSpace(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

bool ProfileSaveText::isSafeName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    for (const char32_t scalar : name.toUcs4()) {
        if (scalar == U':' || scalar == U'/' || QChar::category(scalar) == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

int ProfileSaveText::graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // toNextBoundary gives -1 past the end, and at once for empty text. An "e" followed by U+0301
    // is two QChars but counts once.
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

std::string ProfileSaveText::percentEncode(const QString& text) {
    std::string encoded;
    // Going by code point keeps a surrogate pair together as one UTF-8 sequence. The euro sign is
    // a symbol, not a letter, and becomes "%E2%82%AC".
    for (const char32_t scalar : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&scalar, 1).toUtf8();
        if (keptInComment(scalar)) {
            encoded.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            continue;
        }
        for (const char byte : bytes) {
            char escape[4];
            // A plain char may be signed, and 0xE2 would then print as FFFFFFE2; the cast keeps it
            // to two digits, which fill the buffer with the percent sign and the NUL.
            std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(byte));
            encoded += escape;
        }
    }
    return encoded;
}

std::string ProfileSaveText::modelPrefix(const std::optional<std::string>& modelNumber) {
    // No model number gives no prefix at all, while an empty one gives "0000"; "AB-7X" gives
    // "AB07".
    if (!modelNumber) {
        return {};
    }
    const std::u32string characters = QString::fromStdString(*modelNumber).toStdU32String();
    std::string prefix;
    for (std::size_t i = 0; i < 4; ++i) {
        const char32_t c = i < characters.size() ? characters[i] : U'0';
        const bool kept =
            (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
        prefix += kept ? static_cast<char>(c) : '0';
    }
    return prefix;
}

}  // namespace kalvero::q2
