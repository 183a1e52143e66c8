#pragma once

#include <QString>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kalvero::platform {

// The texts the programs show, one table per language, read from
// <resources>/strings/<language>.strings (UTF-8). Each line is "key = text";
// blank lines and lines starting with '#' are skipped; in the text "\n" stands
// for a line break, "\s" for a space that survives the trimming of the text's
// ends and "\\" for a backslash. A key without a text shows as the key itself.
class Localizer {
  public:
    static Localizer& shared();

    // The text of `key` in `language` ("en", "ja"); the table is read on first use.
    QString text(const std::string& language, const std::string& key);

    // Drops the tables read so far, so the next lookup reads the files again.
    void reload();

    // The user's preferred language as a table name: "ja" when the first
    // preferred language is Japanese, else "en".
    static std::string systemLanguage();

    // Parses one table's file content.
    static std::unordered_map<std::string, QString> parse(const std::string& content);

  private:
    const std::unordered_map<std::string, QString>& table(const std::string& language);

    std::mutex mutex_;
    std::map<std::string, std::unordered_map<std::string, QString>> tables_;
};

}  // namespace kalvero::platform
