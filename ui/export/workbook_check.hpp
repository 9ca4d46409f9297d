// Reads a finished workbook file back before it may replace anything: the workbook writer
// ignores failed writes to its scratch files, so a workbook can be reported complete and still
// be broken (an empty part, a worksheet cut short).
#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace velmora {

// What the file must hold besides the parts every workbook has.
struct WorkbookExpectation {
    std::string worksheetPart = "xl/worksheets/sheet1.xml";
    // The cells written into that worksheet (each an element <c r="..."> of its XML).
    std::int64_t cells = 0;
};

// Reads the file at `path` as a zip, decompressing every entry: each must decompress to its
// recorded size with a matching CRC; "[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
// "xl/_rels/workbook.xml.rels", "xl/styles.xml" and the worksheet must be present and not
// empty; every XML part must end with the closing tag of its root element; and the worksheet
// must hold exactly the expected number of cells. The empty text when all holds; otherwise
// what is wrong, in Chinese, ending with "。".
QString CheckWorkbook(const QString& path, const WorkbookExpectation& expected);

}  // namespace velmora
