/*
 * Looks up display texts in tables that are parsed from their files on first request and kept
 * until reload(). text() and reload() take the mutex, and table() relies on its caller holding it.
 * A failed lookup yields the key, so a missing file shows up as raw keys rather than as an error.
 */
#include "platform/ui/Localizer.h"

#include <QLocale>
#include <QStringList>
#include <fstream>
#include <sstream>

#include "platform/core/Folders.h"

namespace kalvero::platform {
namespace {

std::string trim(const std::string& text) {
    // The carriage return is in the set so that files with CRLF line ends parse like those with
    // LF.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One pass from left to right: an escaped backslash is consumed as a pair, so an "n" after
        // it stays a letter. A single backslash at the very end is kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            // A prefix such as "Model: " ends in "\s", which trimming keeps.
            out += next == 'n' ? '\n' : next == 's' ? ' ' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A file that cannot be opened reads as empty text, which parses to an empty table.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

Localizer& Localizer::shared() {
    static Localizer instance;
    return instance;
}

std::unordered_map<std::string, QString> Localizer::parse(const std::string& content) {
    std::unordered_map<std::string, QString> entries;
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string trimmed = trim(line);
        // Only the first '=' separates, so "a = b = c" gives key "a" and text "b = c".
        const auto equals = trimmed.find('=');
        if (trimmed.empty() || trimmed.front() == '#' || equals == std::string::npos) {
            continue;
        }
        const std::string key = trim(trimmed.substr(0, equals));
        if (!key.empty()) {
            // Trimming comes before unescaping; the other way round, the space made from "\s"
            // would be cut off. When a key occurs twice, the later line wins.
            entries[key] = QString::fromStdString(unescape(trim(trimmed.substr(equals + 1))));
        }
    }
    return entries;
}

// The returned reference points into tables_. Adding another language leaves it valid, but
// reload() does not, hence the caller's lock.
const std::unordered_map<std::string, QString>& Localizer::table(const std::string& language) {
    auto found = tables_.find(language);
    if (found != tables_.end()) {
        return found->second;
    }
    std::unordered_map<std::string, QString> entries;
    if (const auto resources = Folders::resources()) {
        entries = parse(readFile(*resources + "/strings/" + language + ".strings"));
    }
    // An empty table is stored as well, so a missing file is not tried again before reload().
    return tables_.emplace(language, std::move(entries)).first->second;
}

QString Localizer::text(const std::string& language, const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto& entries = table(language);
    const auto found = entries.find(key);
    return found != entries.end() ? found->second : QString::fromStdString(key);
}

void Localizer::reload() {
    std::lock_guard lock(mutex_);
    tables_.clear();
}

std::string Localizer::systemLanguage() {
    const QStringList preferred = QLocale::system().uiLanguages();
    // The prefix test also matches names with a region, such as "ja-JP".
    return !preferred.isEmpty() && preferred.first().startsWith(QLatin1String("ja")) ? "ja" : "en";
}

}  // namespace kalvero::platform
