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
#include <iostream>
#include <string>

#include "tests/ui/export/file_helpers.hpp"
#include "tests/ui/export/price_list_fill.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/export/excel_export.hpp"
#include "ui/export/workbook_writer.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/price_list/price_list_table.hpp"

using namespace velmora;
using velmora::test::FillPriceList;

namespace {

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
