// Test support: the export run in a process of its own, for the tests that need a process to
// run in a private mount namespace or to be killed part-way.
//
//   export_helper export TARGET ROWS [COPY_TO]
//     Runs the export button's handler on a price list of ROWS data rows (and a header row)
//     saving to TARGET, and prints one JSON object: the message box shown ("caption", "text"),
//     "unexpected" (modal widgets nobody expected), "files" (the names in TARGET's folder,
//     hidden ones included) and "target" (TARGET's first 32 bytes as Latin-1, or null when it
//     does not exist). After a completed export the workbook is copied to COPY_TO.
//   export_helper hold TARGET
//     Starts a workbook for TARGET and writes a cell, as an export does before it is killed,
//     prints the temporary file's path on a line, then waits until its standard input closes.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/ui/export/file_helpers.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/export/excel_export.hpp"
#include "ui/export/workbook_writer.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/price_list/price_list_grid.hpp"

using namespace velmora;

namespace {

// A header row and `dataRows` rows of moisture levels (one decimal) and prices (four).
void FillPriceList(PriceListGrid& grid, std::int32_t dataRows) {
    grid.setRowCount(dataRows + 1);
    grid.setColumnCount(8);
    const std::string moistureHeader = ToGbk(QStringLiteral("水　分"));
    const std::string priceHeader = ToGbk(QStringLiteral("价格(元/市斤)"));
    for (std::int32_t c = 0; c < 8; c += 2) {
        grid.SetCellText(0, c, moistureHeader);
        grid.SetCellText(0, c + 1, priceHeader);
    }
    char text[32];
    for (std::int32_t r = 1; r <= dataRows; ++r) {
        for (std::int32_t p = 0; p < 4; ++p) {
            const double level = (r - 1) + static_cast<double>(dataRows) * p;
            std::snprintf(text, sizeof text, "%.1f", 14.0 + 0.5 * level);
            grid.SetCellText(r, 2 * p, text);
            std::snprintf(text, sizeof text, "%.4f", 1.175 - 0.0059 * (r % 200));
            grid.SetCellText(r, 2 * p + 1, text);
        }
    }
}

int RunExport(const QString& target, std::int32_t rows, const QString& copyTo) {
    PriceListGrid grid;
    FillPriceList(grid, rows);
    ExportEnvironment environment;
    environment.chooseSavePath = [target](const QString&) -> std::optional<QString> {
        return target;
    };
    environment.progressDelayMs = 3600 * 1000;  // on a slow machine too: only the box comes
    test::ModalGuard guard;
    test::SeenMessageBox box;
    guard.expectMessageBox(&box);
    ExportPriceList(grid, environment);

    QJsonObject report;
    report["caption"] = box.caption;
    report["text"] = box.text;
    report["unexpected"] = guard.problems();
    report["files"] = QJsonArray::fromStringList(test::FilesIn(QFileInfo(target).absolutePath()));
    QFile file(target);
    report["target"] = file.open(QIODevice::ReadOnly)
                           ? QJsonValue(QString::fromLatin1(file.read(32)))
                           : QJsonValue(QJsonValue::Null);
    if (box.caption == QStringLiteral("转换完成") && !copyTo.isEmpty())
        report["copied"] = QFile::copy(target, copyTo);
    std::cout << QJsonDocument(report).toJson(QJsonDocument::Compact).toStdString() << std::endl;
    return 0;
}

int HoldExport(const QString& target) {
    WorkbookWriter book;
    if (!book.create(target, QStringLiteral("水份计价单")) || !book.writeCell(0, 0, "14.0")) {
        std::cerr << book.failure().toStdString() << std::endl;
        return 1;
    }
    std::cout << book.temporaryPath().toStdString() << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 4 && args[1] == QStringLiteral("export"))
        return RunExport(args[2], args[3].toInt(), args.value(4));
    if (args.size() == 3 && args[1] == QStringLiteral("hold"))
        return HoldExport(args[2]);
    std::cerr << "usage: export_helper export TARGET ROWS [COPY_TO] | hold TARGET" << std::endl;
    return 2;
}
