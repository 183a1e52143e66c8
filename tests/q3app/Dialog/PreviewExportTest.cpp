/*
 * Checks what leaves the preview when it is exported: the CSV text, the request for the save
 * panel, the PNG bytes and the write to disk. The tests call functions of PreviewExport directly
 * and compare plain values, so no dialog is opened. Two tests work on real paths in the temporary
 * folder and put the process id into the name, which keeps test processes running at the same time
 * apart.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/UiTestSupport.h"
#include "q3app/Dialog/PreviewExport.h"
#include "support/FileSizeLimit.h"

namespace kalvero {
namespace {

// The fields of a ranking row that the CSV file writes.
struct Row {
    // The rows below are filled by position, so reordering these members changes what the
    // initializers mean.
    std::int64_t Rank;
    std::string KeyName;
    std::string KeyNameFn;
    std::uint64_t Count;
};

TEST(PreviewExport, CsvHasTheHeaderAndOneCrLfLinePerRankedKey) {
    EXPECT_EQ(PreviewExport::csvText(std::vector<Row>{}), "Rank,Key,Fn+,Strokes\r\n");
    // Two rows share rank 2 and the next one is 4: ranks are written as given, not renumbered. The
    // count 12345 has to come out without a thousands separator, since a comma there would start a
    // new column.
    const std::vector<Row> rows = {
        {1, "A", "F1", 90}, {2, ",", "", 50}, {2, "Say \"hi\"", "x", 50}, {4, "", "", 12345}};
    EXPECT_EQ(PreviewExport::csvText(rows),
              "Rank,Key,Fn+,Strokes\r\n"
              "1,A,F1,90\r\n"
              "2,\",\",,50\r\n"
              "2,\"Say \"\"hi\"\"\",x,50\r\n"
              "4,,,12345\r\n");
    std::vector<Row> twenty;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back({i + 1, "K" + std::to_string(i), "", static_cast<std::uint64_t>(100 - i)});
    }
    // The header and 20 rows give 21 line feeds. None of the names holds a line break, so counting
    // line feeds counts lines.
    const std::string text = PreviewExport::csvText(twenty);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
}

TEST(PreviewExport, CsvFieldsQuoteOnlyWhatWouldBreakTheLine) {
    const struct {
        // A lone quote becomes four characters: the quote doubled, inside an enclosing pair. A
        // line break stays in the field as it is, protected by the quotes around it.
        std::string name, field;
    } cases[] = {{"Enter", "Enter"},        {",", "\",\""},           {"a,b", "\"a,b\""},
                 {"\"", "\"\"\"\""},        {"x\r\ny", "\"x\r\ny\""}, {"", ""},
                 {"半角/全角", "半角/全角"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewExport::csvField(c.name), c.field) << c.name;
    }
}

TEST(PreviewExport, SavePanelStartsInTheLastFolderOrInDocuments) {
    const QString folder = QDir::tempPath() + "/kalvero-export-" + QString::number(::getpid());
    QDir().mkpath(folder);
    // Only the folder is created, not pic.png, so the name is offered again even when the file
    // itself is gone.
    const std::string stored = (folder + "/pic.png").toStdString();
    auto request = PreviewExport::savePanelRequest(stored, "png");
    EXPECT_EQ(request.kind, platform::FilePanel::Kind::Save);
    EXPECT_EQ(request.directory, folder);
    EXPECT_EQ(request.fileName, QString("pic.png"));
    EXPECT_EQ(request.defaultSuffix, QString("png"));

    // With its folder removed, the same stored path now has to give the result of an empty path:
    // Documents and no file name.
    QDir(folder).removeRecursively();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const std::string& path : {stored, std::string()}) {
        request = PreviewExport::savePanelRequest(path, "csv");
        EXPECT_EQ(request.directory, documents);
        EXPECT_TRUE(request.fileName.isEmpty());
        EXPECT_TRUE(request.nameFilters.join(' ').contains("*.csv"));
    }
}

TEST(PreviewExport, PngHasTheAreasSizeTimesThePixelRatio) {
    // Qt needs the application object before the first QWidget is constructed.
    test::uiApplication();
    QWidget area;
    area.resize(300, 120);
    area.setStyleSheet("background: rgb(10, 200, 30);");
    area.setAttribute(Qt::WA_StyledBackground);
    for (const double ratio : {1.0, 2.0}) {
        const auto png = PreviewExport::pngOf(area, ratio);
        ASSERT_TRUE(png.has_value());
        const QImage image = QImage::fromData(*png, "PNG");
        // At ratio 2.0 the 300 by 120 area gives 600 by 240 pixels. Point (5, 5) lies inside the
        // flat background at both ratios.
        EXPECT_EQ(image.size(), QSize(300, 120) * ratio);
        EXPECT_TRUE(test::pixelIs(image, 5, 5, QColor(10, 200, 30)));
    }
    QWidget empty;
    empty.resize(0, 10);
    EXPECT_FALSE(PreviewExport::pngOf(empty, 2.0).has_value());
}

TEST(PreviewExport, FailedWriteLeavesTheOldFile) {
    const std::string path =
        (QDir::tempPath() + "/kalvero-export-" + QString::number(::getpid()) + ".csv")
            .toStdString();
    ASSERT_TRUE(PreviewExport::write(path, "old", "Error: "));
    // The limit lives only inside the lambda, so it ends before the file is read back. 100000
    // bytes cannot fit under 4096, so this write fails part of the way, and the three bytes
    // written before must survive it.
    const bool written = [&] {
        const test::FileSizeLimit limit(4096);
        return PreviewExport::write(path, QByteArray(100000, 'n'), "Error: ");
    }();
    EXPECT_FALSE(written);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
    QFile::remove(QString::fromStdString(path));
}

}  // namespace
}  // namespace kalvero
