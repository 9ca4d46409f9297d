// What a killed export leaves behind: its temporary file stays beside the target until the next
// export to that folder removes it; a temporary file that a running export holds, and every
// file not named as the program's temporaries, stay.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/ui/export/file_helpers.hpp"
#include "ui/export/excel_export.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/price_list/price_list_table.hpp"

using namespace velmora;
using velmora::test::WriteFile;

namespace {

QStringList SortedFilesIn(const QString& folder) {
    QStringList files = test::FilesIn(folder);
    files.sort();
    return files;
}

// The files in a folder where one export still writes: on Windows its workbook's scratch file
// shows too (see kScratchFilesPerOpenWorkbook); it is checked and left out.
QStringList SortedFilesBesideRunningExport(const QString& folder) {
    int scratch = 0;
    const QStringList files = test::WithoutScratchFiles(SortedFilesIn(folder), &scratch);
    if (scratch != test::kScratchFilesPerOpenWorkbook)
        return files + QStringList{QStringLiteral("<%1 scratch files>").arg(scratch)};
    return files;
}

// An export_helper that has started a workbook for `target` and holds its temporary file.
struct HeldExport {
    HeldExport() = default;
    HeldExport(HeldExport&&) = default;
    ~HeldExport() {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString temporaryName;  // the file's name in the folder
};

HeldExport HoldExport(const QString& target) {
    HeldExport held;
    held.process->start(QStringLiteral(VELMORA_EXPORT_HELPER), {QStringLiteral("hold"), target});
    if (held.process->waitForReadyRead(30000))
        held.temporaryName =
            QFileInfo(QString::fromUtf8(held.process->readLine().trimmed())).fileName();
    return held;
}

ExportResult ExportTo(const QString& path) {
    PriceListGrid grid;
    grid.setRowCount(2);
    grid.setColumnCount(2);
    grid.SetCellText(0, 0, ToGbk(QStringLiteral("水　分")));
    grid.SetCellText(1, 0, GbkView("14.0"));
    return WriteTableWorkbook(PriceListTable(grid, {}), path);
}

}  // namespace

class ExportLeftoversTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void nextExportRemovesWhatAKilledOneLeft() {
        QTemporaryDir folder;
        // Look-alikes of other programs and of the user: never touched.
        const QStringList others{QStringLiteral(".velmora-export-notes.tmp"),
                                 QStringLiteral(".velmora-export-0000abcd.txt"),
                                 QStringLiteral("velmora-export-0000abcd.tmp")};
        for (const QString& name : others)
            QVERIFY(WriteFile(folder.filePath(name), "mine"));

        // Each export sweeps the folder as it starts: the one that goes on running starts first.
        HeldExport running = HoldExport(folder.filePath(QStringLiteral("b.xlsx")));
        QVERIFY2(!running.temporaryName.isEmpty(),
                 running.process->readAllStandardError().constData());
        HeldExport killed = HoldExport(folder.filePath(QStringLiteral("a.xlsx")));
        QVERIFY2(!killed.temporaryName.isEmpty(),
                 killed.process->readAllStandardError().constData());
        killed.process->kill();  // as a power cut or kill -9: no clean-up runs
        QVERIFY(killed.process->waitForFinished(30000));
        QStringList expected = others + QStringList{running.temporaryName, killed.temporaryName};
        expected.sort();
        QCOMPARE(SortedFilesBesideRunningExport(folder.path()), expected);

        QCOMPARE(ExportTo(folder.filePath(QStringLiteral("c.xlsx"))).status,
                 ExportResult::Status::Saved);
        expected = others + QStringList{running.temporaryName, QStringLiteral("c.xlsx")};
        expected.sort();
        QCOMPARE(SortedFilesBesideRunningExport(folder.path()), expected);

        // Once that export is killed too, its file goes with the next export.
        running.process->kill();
        QVERIFY(running.process->waitForFinished(30000));
        QCOMPARE(ExportTo(folder.filePath(QStringLiteral("c.xlsx"))).status,
                 ExportResult::Status::Saved);
        expected = others + QStringList{QStringLiteral("c.xlsx")};
        expected.sort();
        QCOMPARE(SortedFilesIn(folder.path()), expected);
    }
};

QTEST_MAIN(ExportLeftoversTest)
#include "export_leftovers_test.moc"
