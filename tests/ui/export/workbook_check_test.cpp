// The read-back of a finished workbook on its own: a workbook the writer made passes; zips
// rebuilt from its parts with one part missing, empty or cut short, a worksheet short of a row,
// a changed byte, a truncated file, each fail and say which part.
#include <unzip.h>
#include <zip.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <string>

#include "tests/ui/export/file_helpers.hpp"
#include "ui/export/workbook_check.hpp"
#include "ui/export/workbook_writer.hpp"

using namespace velmora;
using Parts = std::map<std::string, std::string>;

namespace {

// Both the key of the worksheet in a Parts map and the part name handed to CheckWorkbook.
constexpr const char* kSheet = "xl/worksheets/sheet1.xml";
// Includes the header row. With 8 columns this makes 8000 cells, and the counts 7992, 8000 and
// 8008 in the expected messages below depend on it.
constexpr int kRows = 1000;

// Every entry of a zip, by name.
Parts ReadParts(const QString& path) {
    Parts parts;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (zip == nullptr)
        return parts;
    // Any status other than UNZ_OK ends the walk, the normal end of the list included.
    for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // Sized from the entry's header, so that a single read call can take the whole part.
        std::string data(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, data.data(), static_cast<unsigned>(data.size()));
        unzCloseCurrentFile(zip);
        parts[name] = data;
    }
    unzClose(zip);
    return parts;
}

// A zip of the given parts, deflated; `stored` is written as it is (no compression).
bool WriteZip(const QString& path, const Parts& parts, const std::string& stored = {}) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    // Once a step fails, `ok` short-circuits the zip calls for the remaining parts.
    bool ok = true;
    for (const auto& [name, data] : parts) {
        const bool deflate = name != stored;
        zip_fileinfo info{};
        ok = ok &&
             zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   deflate ? Z_DEFLATED : 0, deflate ? Z_DEFAULT_COMPRESSION : 0,
                                   0) == ZIP_OK &&
             zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that the archive is closed even when an entry has already failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// A worksheet of two cells whose second cell starts 3 bytes before the 64 KiB mark, so that
// its start straddles two reads of the checker.
std::string SheetWithCellAcrossAChunk() {
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             "\n"
                             R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)";
    const std::string end = "</t></is></c>";
    // The filler brings the first cell's end to offset 65536 - 3 = 65533, where the B1 cell then
    // starts: "<c " takes offsets 65533 to 65535 and its r attribute begins at 65536. Because the
    // length is computed from head and end, editing either keeps that position.
    std::string sheet = head + std::string(65536 - 3 - head.size() - end.size(), 'x') + end;
    sheet += R"(<c r="B1"><v>1</v></c></row></sheetData></worksheet>)";
    return sheet;
}

}  // namespace

// Makes one good workbook in initTestCase, takes it apart into parts_, and lets the tests rebuild
// it with a single change and compare what CheckWorkbook answers. An empty answer means the
// workbook passed; otherwise the text names the problem. The tests share good_, parts_ and cells_
// and leave them as they were, working on copies and on files of their own in folder_.
class WorkbookCheckTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir folder_;
    QString good_;
    Parts parts_;
    // Counted as the cells are written, so the expected number comes from the writing loop and not
    // from the finished file.
    std::int64_t cells_ = 0;

  private Q_SLOTS:
    // Qt Test runs this before the tests and skips them all if it fails, so they can rely on the
    // shared members being filled.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        good_ = folder_.filePath(QStringLiteral("good.xlsx"));
        WorkbookWriter book;
        QVERIFY(book.create(good_, QStringLiteral("水份计价单")));
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < 8; ++c) {
                // Row 0 holds header text, the others numbers such as "8.5" for row 1, column 0.
                // damagedFilesFail needs a numeric cell, since it looks for a "<v>" element to
                // change.
                const std::string text = r == 0 ? "水　分" : std::to_string(r * 8 + c) + ".5";
                QVERIFY(book.writeCell(r, c, text));
                ++cells_;
            }
        }
        QVERIFY2(book.save(), qPrintable(book.failure()));
        // Has to follow save(), which puts the finished workbook at good_.
        parts_ = ReadParts(good_);
        QVERIFY(parts_.count(kSheet) == 1 && parts_.count("[Content_Types].xml") == 1);
    }

    void workbookFromTheWriterPasses() {
        QCOMPARE(CheckWorkbook(good_, {kSheet, cells_}), QString());
        // Rebuilt from its parts with another zip writer, it passes too.
        const QString rebuilt = folder_.filePath(QStringLiteral("rebuilt.xlsx"));
        // Shows that rebuilding alone does no harm, so a failure in the tests below comes from the
        // change made there and not from WriteZip.
        QVERIFY(WriteZip(rebuilt, parts_));
        QCOMPARE(CheckWorkbook(rebuilt, {kSheet, cells_}), QString());
    }

    void changedPartsFail_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("problem");  // empty: passes
        QTest::newRow("content types empty") << QStringLiteral("empty [Content_Types].xml")
                                             << QStringLiteral("部件 [Content_Types].xml 是空的");
        QTest::newRow("workbook part missing")
            << QStringLiteral("drop xl/workbook.xml") << QStringLiteral("缺少部件 xl/workbook.xml");
        QTest::newRow("relationships missing")
            << QStringLiteral("drop _rels/.rels") << QStringLiteral("缺少部件 _rels/.rels");
        QTest::newRow("worksheet missing") << QStringLiteral("drop xl/worksheets/sheet1.xml")
                                           << QStringLiteral("缺少部件 xl/worksheets/sheet1.xml");
        // The part is halved before it is zipped, so its sizes and checksum in the zip are
        // consistent and only its content shows the cut.
        QTest::newRow("styles cut short")
            << QStringLiteral("cut xl/styles.xml") << QStringLiteral("部件 xl/styles.xml 不完整");
        QTest::newRow("worksheet cut short")
            << QStringLiteral("cut xl/worksheets/sheet1.xml")
            << QStringLiteral("部件 xl/worksheets/sheet1.xml 不完整");
        // One row of 8 cells less: 8000 - 8 = 7992.
        QTest::newRow("worksheet short of its last row")
            << QStringLiteral("drop last row")
            << QStringLiteral("工作表中有 7992 个单元格，应有 8000 个");
        // One row of 8 cells more: 8000 + 8 = 8008. The count has to match exactly, so a surplus
        // fails like a shortage.
        QTest::newRow("worksheet with a row twice")
            << QStringLiteral("double last row")
            << QStringLiteral("工作表中有 8008 个单元格，应有 8000 个");
    }
    void changedPartsFail() {
        QFETCH(QString, change);
        QFETCH(QString, problem);
        // A copy, so that the next row starts from the unchanged parts again.
        Parts parts = parts_;
        // The first word is the verb and all the rest the name: "drop last row" gives "drop" and
        // "last row".
        const std::string verb = change.section(u' ', 0, 0).toStdString();
        const std::string name = change.section(u' ', 1).toStdString();
        std::string& sheet = parts[kSheet];
        // The last "<row " up to "</sheetData>" spans exactly the last row, so cutting out or
        // repeating that range leaves well-formed XML.
        const std::size_t lastRow = sheet.rfind("<row ");
        const std::size_t rowsEnd = sheet.find("</sheetData>");
        // "drop last row" must be tested before the plain "drop", which would look for a part
        // called "last row" and erase nothing.
        if (verb == "empty")
            parts[name].clear();
        else if (verb == "drop" && name == "last row")
            sheet.erase(lastRow, rowsEnd - lastRow);
        else if (verb == "double")
            sheet.insert(rowsEnd, sheet.substr(lastRow, rowsEnd - lastRow));
        else if (verb == "drop")
            parts.erase(name);
        else if (verb == "cut")
            parts[name].resize(parts[name].size() / 2);
        const QString path = folder_.filePath(QStringLiteral("changed.xlsx"));
        QVERIFY(WriteZip(path, parts));
        const QString found = CheckWorkbook(path, {kSheet, cells_});
        QVERIFY2(found.contains(problem), qPrintable(found));
    }

    // Replaces just the worksheet with the two-cell one. Expecting 2 must pass; expecting 1 must
    // fail with a message that counts 2, which shows that the cell at the boundary is counted
    // once, neither lost nor doubled.
    void cellStartAcrossTwoReadsCounts() {
        Parts parts = parts_;
        parts[kSheet] = SheetWithCellAcrossAChunk();
        const QString path = folder_.filePath(QStringLiteral("across.xlsx"));
        QVERIFY(WriteZip(path, parts));
        QCOMPARE(CheckWorkbook(path, {kSheet, 2}), QString());
        QVERIFY(CheckWorkbook(path, {kSheet, 1}).contains(QStringLiteral("工作表中有 2 个单元格")));
    }

    void damagedFilesFail_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("problem");
        QTest::newRow("cut in half")
            << QStringLiteral("cut") << QStringLiteral("不是完整的 ZIP 压缩包");
        QTest::newRow("a byte of the worksheet changed")
            << QStringLiteral("flip")
            << QStringLiteral("部件 xl/worksheets/sheet1.xml 的校验和不符");
        QTest::newRow("not a zip at all")
            << QStringLiteral("text") << QStringLiteral("不是完整的 ZIP 压缩包");
        QTest::newRow("no file") << QStringLiteral("none")
                                 << QStringLiteral("不是完整的 ZIP 压缩包");
    }
    void damagedFilesFail() {
        QFETCH(QString, damage);
        QFETCH(QString, problem);
        const QString path = folder_.filePath(QStringLiteral("damaged.xlsx"));
        // The rows share this path. The result is ignored because the first row finds no file to
        // remove.
        QFile::remove(path);
        // The worksheet stored uncompressed: a changed byte leaves it readable, with a wrong CRC.
        QVERIFY(WriteZip(path, parts_, kSheet));
        QByteArray bytes = test::ReadAll(path);
        if (damage == QStringLiteral("cut")) {
            // A zip keeps its central directory at the end, so the first half alone has none.
            bytes.truncate(bytes.size() / 2);
        } else if (damage == QStringLiteral("flip")) {
            // The first byte after "<v>", the leading character of a number. Without a match
            // indexOf gives -1 and `at` would be 2, which the next check rejects.
            const qsizetype at = bytes.indexOf("<v>") + 3;
            QVERIFY(at > 3);
            // Picks a digit that differs from the present one, and keeps the length so that the
            // offsets in the zip still hold.
            bytes.data()[at] = bytes.at(at) == '7' ? '8' : '7';
        } else {
            // Reached for "text" and for "none"; in the latter case the bytes are not written and
            // the path stays empty.
            bytes = "old contents";
        }
        QVERIFY(QFile::remove(path));
        if (damage != QStringLiteral("none"))
            QVERIFY(test::WriteFile(path, bytes));
        const QString found = CheckWorkbook(path, {kSheet, cells_});
        QVERIFY2(found.contains(problem), qPrintable(found));
    }
};

QTEST_GUILESS_MAIN(WorkbookCheckTest)
#include "workbook_check_test.moc"
