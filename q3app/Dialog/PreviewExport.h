#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/FilePanel.h"

class QWidget;

namespace kalvero {

// The preview's two files: the preview area as PNG and the heat-map ranking
// as CSV, each asked for with a save panel that starts where the previous
// export of its kind went.
class PreviewExport {
  public:
    // The save panel for a file of `suffix` ("png" or "csv"): in the folder of
    // `storedPath` with its name while that folder exists, else in Documents
    // with no name.
    static platform::FilePanel::Request savePanelRequest(const std::string& storedPath,
                                                         const QString& suffix);

    // The PNG encoding of the view drawn whole at `devicePixelRatio`; none
    // when no bitmap can be made.
    static std::optional<QByteArray> pngOf(QWidget& area, double devicePixelRatio);

    // One CSV field: a name holding a comma, a double quote, a CR or an LF is
    // enclosed in double quotes with its quotes doubled; any other as it is.
    static std::string csvField(const std::string& name);
    static std::string csvLine(std::int64_t rank, const std::string& key, const std::string& fn,
                               std::uint64_t count);
    static constexpr const char* kCsvHeader = "Rank,Key,Fn+,Strokes\r\n";

    // The ranking as CSV text: the header and one line per entry, in order,
    // every line ended by CR LF. Entry has Rank, KeyName, KeyNameFn, Count.
    template <class Entry>
    static std::string csvText(const std::vector<Entry>& entries) {
        std::string text = kCsvHeader;
        for (const Entry& entry : entries) {
            text += csvLine(entry.Rank, entry.KeyName, entry.KeyNameFn, entry.Count);
        }
        return text;
    }

    // Replaces the file at `path` with `bytes` as a whole; false (the failure
    // logged with `logPrefix`) when it could not be written.
    static bool write(const std::string& path, const QByteArray& bytes,
                      const std::string& logPrefix);
};

}  // namespace kalvero
