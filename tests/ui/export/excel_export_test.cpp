// The export button's handler, end to end: the grid goes in, a workbook file comes out and is
// read back with an independent reader (openpyxl); and every way the export can end.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/date_time.hpp"
#include "tests/ui/export/file_helpers.hpp"
#include "tests/ui/export/workbook_reader.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/export/excel_export.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/price_list/price_list_table.hpp"

using namespace velmora;
using test::ModalGuard;
using test::SeenMessageBox;
using velmora::test::FilesIn;
using velmora::test::ReadAll;
using velmora::test::ReadWorkbook;
using velmora::test::WriteFile;

namespace {

// Runs ExportPriceList on a filled PriceListGrid and checks the message box, the files left in the
// folder and the workbook's contents. The save path comes either from a chooseSavePath callback,
// which answers at once, or from the real file dialog, which a handler queued on guard_ operates.
// ExportPriceList does not return while a modal window is open, so a test queues its handlers and
// expected boxes before the call and makes its checks after it. Each test starts with a new guard
// and an empty folder, and cleanup fails the test if the guard met problems.
const QString kMoistureHeader = QStringLiteral("水　分");
const QString kPriceHeader = QStringLiteral("价格(元/市斤)");

// The texts of a price list of 20 data rows: moisture levels with one decimal and prices with
// four, as the price list window shows them; H21 is negative, F20 empty, G21 not a number.
QList<QStringList> DefaultLikeTexts() {
    QList<QStringList> rows;
    QStringList header;
    for (int p = 0; p < 4; ++p)
        header << kMoistureHeader << kPriceHeader;
    rows << header;
    for (int r = 1; r <= 20; ++r) {
        QStringList row;
        for (int p = 0; p < 4; ++p) {
            // Each pair of columns goes on where the pair before it ended: the first pair holds
            // levels 0 to 19, the second starts at level 20 with "24.0" and "1.0570".
            const int level = (r - 1) + 20 * p;
            row << QString::number(14.0 + 0.5 * level, 'f', 1)
                << QString::number(1.175 - 0.0059 * level, 'f', 4);
        }
        rows << row;
    }
    // Indices count from zero and row 0 is the header, so [19][5] is F20. These three replacements
    // come after the loop, which would otherwise overwrite them.
    rows[19][5] = QString();
    rows[20][6] = QStringLiteral("约14");
    rows[20][7] = QStringLiteral("-0.0059");
    return rows;
}

// Takes the column count from the first row, so the list must not be empty and no later row may be
// longer than the first. The grid holds GBK text, hence the conversion of each cell.
void Fill(PriceListGrid& grid, const QList<QStringList>& texts) {
    grid.setRowCount(static_cast<std::int32_t>(texts.size()));
    grid.setColumnCount(static_cast<std::int32_t>(texts.first().size()));
    for (int r = 0; r < texts.size(); ++r)
        for (int c = 0; c < texts[r].size(); ++c)
            grid.SetCellText(r, c, ToGbk(texts[r][c]));
}

QString A1(int row, int column) {
    // Row and column count from zero: (20, 7) gives 'A' + 7 = 'H' and 20 + 1 = 21, so "H21".
    return QChar(u'A' + column) + QString::number(row + 1);  // the grid has at most 8 columns
}

// Types a name into the dialog's file name box, as the operator does (selectFile leaves the box
// alone while it has the focus).
void TypeFileName(QFileDialog* dialog, const QString& name) {
    // "fileNameEdit" is the name box's object name in Qt's own dialog. Where no such child exists
    // nothing is typed, and the proposed name stays.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
}

// Builds an environment that answers the question for a path without any dialog. The path is
// copied into the callback, but proposed is kept as a bare pointer, so the string it points to
// must live until the export has ended.
ExportEnvironment SaveTo(const QString& path, QString* proposed = nullptr) {
    ExportEnvironment environment;
    environment.chooseSavePath = [path, proposed](const QString& name) -> std::optional<QString> {
        if (proposed != nullptr)
            *proposed = name;
        return path;
    };
    return environment;
}

}  // namespace

class ExcelExportTest : public QObject {
    Q_OBJECT
  private:
    ModalGuard* guard_ = nullptr;
    QTemporaryDir* folder_ = nullptr;
    // Lives as long as the test object, unlike folder_, because the environment variables set in
    // initTestCase point into it during all tests.
    QTemporaryDir home_;
    QString path(const QString& name) const { return folder_->filePath(name); }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(home_.isValid());
#ifndef Q_OS_WIN
        // The save dialog's first folder is this test's own documents folder (Windows names
        // its known folder itself).
        qputenv("HOME", QFile::encodeName(home_.path()));
        // On Linux a user-dirs.dirs file in the configuration folder can move the documents folder
        // elsewhere. Pointing to a folder without that file keeps the default, Documents under
        // HOME.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
        QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("Documents")));
#endif
    }
    // Qt Test calls this before each test function and again for each data row, so rows of a
    // data-driven test do not see each other's files.
    void init() {
        guard_ = new ModalGuard;
        folder_ = new QTemporaryDir;
        QVERIFY(folder_->isValid());
    }
    void cleanup() {
        // The problems are read while the guard still exists, and both objects are deleted before
        // the check, because a failing QVERIFY2 returns from the function at once.
        const QString problems = guard_->problems();
        delete guard_;
        delete folder_;
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void exportsTheGridCellByCell() {
        PriceListGrid grid;
        const QList<QStringList> texts = DefaultLikeTexts();
        Fill(grid, texts);
        const QString target = path(QStringLiteral("价格表.xlsx"));
        QString proposed;
        SeenMessageBox box;
        guard_->expectMessageBox(&box);
        // The proposed name ends with the time at which the export built it, which lies between
        // this reading and the one after the call. Accepting either text lets the clock move on
        // once in between.
        const QString before = FromGbk(DateTimeToText(CurrentDateTime()));
        ExportPriceList(grid, SaveTo(target, &proposed));
        const QString after = FromGbk(DateTimeToText(CurrentDateTime()));

        QVERIFY2(proposed == QStringLiteral("水份价格表") + before ||
                     proposed == QStringLiteral("水份价格表") + after,
                 qPrintable(proposed));
        QCOMPARE(box.caption, QStringLiteral("转换完成"));
        QCOMPARE(box.text,
                 QStringLiteral("保存转换文件到：\r\n") + QDir::toNativeSeparators(target));
        QCOMPARE(box.icon, int(QMessageBox::Information));
        // An exact list, so a temporary file left beside the workbook would fail here too.
        QCOMPARE(FilesIn(folder_->path()), QStringList{QStringLiteral("价格表.xlsx")});

        QString error;
        const QJsonObject book = ReadWorkbook(target, &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        QCOMPARE(book["sheets"].toArray(), QJsonArray{QStringLiteral("水份计价单")});
        // One header row and 20 data rows.
        QCOMPARE(book["max_row"].toInt(), 21);
        QCOMPARE(book["max_column"].toInt(), 8);
        const QJsonObject cells = book["cells"].toObject();
        QCOMPARE(cells["A1"].toObject()["value"].toString(), kMoistureHeader);
        QCOMPARE(cells["H21"].toObject()["value"].toDouble(), -0.0059);
        QCOMPARE(cells["H21"].toObject()["format"].toString(), QStringLiteral("0.0000"));

        // Every cell: numbers as numbers showing the grid's digits, other texts as texts, an
        // empty cell not at all.
        for (int r = 0; r < texts.size(); ++r) {
            for (int c = 0; c < texts[r].size(); ++c) {
                const QString& text = texts[r][c];
                const QString address = A1(r, c);
                const QJsonObject cell = cells[address].toObject();
                if (text.isEmpty()) {
                    // The address must be missing from the cells altogether; an empty text stored
                    // there would not pass.
                    QVERIFY2(!cells.contains(address), qPrintable(address));
                    continue;
                }
                bool number = false;
                const double value = text.toDouble(&number);
                // Takes in the header texts and "约14" in G21, which must arrive as strings,
                // unchanged.
                if (!number) {
                    QCOMPARE(cell["type"].toString(), QStringLiteral("s"));
                    QCOMPARE(cell["value"].toString(), text);
                    continue;
                }
                // Counts the digits after the point: "14.0" gives 4 - 1 - 2 = 1 and format "0.0",
                // "-0.0059" gives 7 - 1 - 2 = 4 and "0.0000". This needs a point in every numeric
                // text of the test data; without one, indexOf returns -1 and the count is wrong.
                const int decimals = text.size() - 1 - text.indexOf(u'.');
                QCOMPARE(cell["type"].toString(), QStringLiteral("n"));
                QCOMPARE(cell["value"].toDouble(), value);
                QCOMPARE(cell["format"].toString(), QStringLiteral("0.") + QString(decimals, u'0'));
            }
        }

        // Fitted widths: "价格(元/市斤)" is 13 cells wide with its CJK characters counted twice,
        // "水　分" and "14.0" are 6.
        const QJsonObject widths = book["widths"].toObject();
        // One width for each column. The ranges below begin at the width of the longest text and
        // leave less than three units for padding.
        QCOMPARE(widths.size(), 8);
        for (const char* letter : {"A", "C", "E", "G"})
            QVERIFY2(widths[letter].toDouble() >= 6 && widths[letter].toDouble() < 9, letter);
        for (const char* letter : {"B", "D", "F", "H"})
            QVERIFY2(widths[letter].toDouble() >= 13 && widths[letter].toDouble() < 16, letter);
    }

    void replacesAnExistingFile() {
        PriceListGrid grid;
        Fill(grid, DefaultLikeTexts());
        const QString target = path(QStringLiteral("old.xlsx"));
        // The old contents are no workbook, so reading the target back succeeds only if the export
        // really replaced them.
        QVERIFY(WriteFile(target, "old contents"));
        SeenMessageBox box;
        guard_->expectMessageBox(&box);
        ExportPriceList(grid, SaveTo(target));
        QCOMPARE(box.caption, QStringLiteral("转换完成"));
        QString error;
        const QJsonObject book = ReadWorkbook(target, &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        QCOMPARE(book["cells"].toObject()["B1"].toObject()["value"].toString(), kPriceHeader);
        QCOMPARE(FilesIn(folder_->path()), QStringList{QStringLiteral("old.xlsx")});
    }

    // An empty optional stands for a cancelled choice. No message box is announced to the guard,
    // so one that appeared would count as a problem in cleanup.
    void cancelledChoiceDoesNothing() {
        PriceListGrid grid;
        Fill(grid, DefaultLikeTexts());
        ExportEnvironment environment;
        int asked = 0;
        environment.chooseSavePath = [&asked](const QString&) -> std::optional<QString> {
            ++asked;
            return std::nullopt;
        };
        ExportPriceList(grid, environment);
        QCOMPARE(asked, 1);
        QVERIFY(FilesIn(folder_->path()).isEmpty());
    }

    // The real dialog: a save dialog with the workbook filters, the extension "xlsx", the
    // proposed name and the question before replacing; cancelling it writes and shows nothing.
    void saveDialogSettingsAndCancel() {
        PriceListGrid grid;
        Fill(grid, DefaultLikeTexts());
        // Starts out as an error, so the test also fails if the handler never runs. The handler
        // records what is wrong instead of using QVERIFY, which would only return from the lambda
        // and leave the dialog open.
        QString failure = QStringLiteral("no file dialog came");
        guard_->expect([&failure](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog == nullptr) {
                failure = QStringLiteral("not a file dialog: ") + widget->metaObject()->className();
                widget->close();
                return;
            }
            const QStringList filters{QStringLiteral("EXCEL工作簿文件(*.XLSX)"),
                                      QStringLiteral("所有文件(*.*)")};
            // value(0) gives an empty string when nothing is selected, which then fails the check
            // of the proposed name instead of reading past the list.
            const QString name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            if (dialog->acceptMode() != QFileDialog::AcceptSave)
                failure = QStringLiteral("not a save dialog");
            else if (dialog->defaultSuffix() != QStringLiteral("xlsx"))
                failure = QStringLiteral("default suffix ") + dialog->defaultSuffix();
            else if (dialog->nameFilters() != filters)
                failure = QStringLiteral("filters ") + dialog->nameFilters().join('|');
            else if (dialog->selectedNameFilter() != filters.first())
                failure = QStringLiteral("selected filter ") + dialog->selectedNameFilter();
            else if (dialog->testOption(QFileDialog::DontConfirmOverwrite))
                failure = QStringLiteral("no question before replacing");
            else if (!name.startsWith(QStringLiteral("水份价格表")))
                failure = QStringLiteral("proposed name ") + name;
            else
                failure.clear();
            // Reached after a mismatch as well: ExportPriceList waits until the dialog closes.
            dialog->reject();
        });
        ExportPriceList(grid);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(FilesIn(folder_->path()).isEmpty());
    }

    // Confirming the real dialog: a name without extension gets ".xlsx"; an existing file is
    // replaced only after the dialog's question.
    void confirmedDialogSaves_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("asked");
        // The default suffix turns the typed "导出" into "导出.xlsx". The file old.xlsx exists in this
        // row too, but as it is not the one chosen, no question may come.
        QTest::newRow("new name") << QStringLiteral("导出") << QStringLiteral("导出.xlsx") << false;
        QTest::newRow("existing file")
            << QStringLiteral("old.xlsx") << QStringLiteral("old.xlsx") << true;
    }
    void confirmedDialogSaves() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(bool, asked);
        QVERIFY(WriteFile(path(QStringLiteral("old.xlsx")), "old contents"));
        PriceListGrid grid;
        Fill(grid, DefaultLikeTexts());
        bool questionCame = false;
        guard_->expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog == nullptr) {
                widget->close();
                return;
            }
            // The guard's own timer does not run again inside its handler.
            QTimer::singleShot(50, dialog, [&questionCame] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // Without a question the timer may find another box, such as the one reporting the
                // finished export. That one has no Yes button and is left to the guard.
                if (box == nullptr || box->button(QMessageBox::Yes) == nullptr)
                    return;
                questionCame = true;
                box->button(QMessageBox::Yes)->click();
            });
            // The timer above has to be started before accept(), which for an existing file does
            // not return until its question is answered.
            TypeFileName(dialog, path(typed));
            // QFileDialog declares accept() protected, while QDialog has it public. The call
            // through the base class is virtual and still runs the file dialog's own checks.
            static_cast<QDialog*>(dialog)->accept();
            // Still visible means the dialog refused the name. Closing it lets the export return,
            // so that the checks below fail instead of the test hanging.
            if (dialog->isVisible())
                dialog->reject();
        });
        SeenMessageBox box;
        guard_->expectMessageBox(&box);
        ExportPriceList(grid);
        QCOMPARE(questionCame, asked);
        QCOMPARE(box.caption, QStringLiteral("转换完成"));
        QCOMPARE(box.text,
                 QStringLiteral("保存转换文件到：\r\n") + QDir::toNativeSeparators(path(saved)));
        // A workbook is a ZIP archive and starts with these two letters; "old contents" does not.
        QVERIFY(ReadAll(path(saved)).startsWith("PK"));
    }

    // Where the dialog opens: in the documents folder while nothing was saved in this run (every
    // earlier test saved into a folder of its own that is gone by now), whatever the working
    // folder is (here the program's own, as the installer's shortcuts once started it); after a
    // save, in the folder saved to.
    void saveDialogStartsInDocumentsThenWhereTheLastSaveWent() {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QFileInfo(documents).isDir());
        // The working folder belongs to the whole process, so it is remembered here and set back
        // before the folders are compared.
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
        const QString chosen = path(QStringLiteral("季度/五月.xlsx"));
        // The dialog does not accept a file in a missing folder, so the subfolder has to exist
        // before the name is typed.
        QVERIFY(QDir().mkpath(QFileInfo(chosen).absolutePath()));
        PriceListGrid grid;
        Fill(grid, DefaultLikeTexts());
        QStringList startedIn;
        // Makes a handler that notes the dialog's folder, then saves to the given file or, for an
        // empty name, cancels. The file name is captured by value because the handler runs after
        // this call has returned; startedIn is shared by both handlers.
        auto answer = [&startedIn](const QString& file) {
            return [&startedIn, file](QWidget* widget) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (dialog == nullptr) {
                    widget->close();
                    return;
                }
                startedIn << dialog->directory().absolutePath();
                if (file.isEmpty()) {
                    dialog->reject();
                    return;
                }
                TypeFileName(dialog, file);
                static_cast<QDialog*>(dialog)->accept();
            };
        };
        guard_->expect(answer(chosen));
        SeenMessageBox box;
        guard_->expectMessageBox(&box);
        ExportPriceList(grid);
        QCOMPARE(box.caption, QStringLiteral("转换完成"));
        // The second dialog is opened only to see where it starts, so it is cancelled and no
        // further message box is expected.
        guard_->expect(answer(QString()));
        ExportPriceList(grid);
        QVERIFY(QDir::setCurrent(working));
        QCOMPARE(startedIn,
                 (QStringList{QDir::cleanPath(documents), QFileInfo(chosen).absolutePath()}));
    }

    void saveDialogRefusesAMissingFolder() {
        PriceListGrid grid;
        Fill(grid, DefaultLikeTexts());
        const QString missing = path(QStringLiteral("nope/x.xlsx"));
        bool stayedOpen = false;
        SeenMessageBox warning;
        guard_->expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog == nullptr) {
                widget->close();
                return;
            }
            // The guard's own timer does not run again inside its handler: a timer of this
            // test reads and closes the warning that the dialog shows over itself.
            QTimer::singleShot(50, dialog, [&warning] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr)
                    return;
                warning.caption = box->windowTitle();
                warning.text = box->text();
                warning.icon = box->icon();
                box->accept();
            });
            // accept() shows the warning and returns only when the timer above has closed it. Only
            // then does isVisible() tell whether the dialog stayed open, and reject() ends the
            // export without a file.
            TypeFileName(dialog, missing);
            static_cast<QDialog*>(dialog)->accept();  // as the Save button does
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        ExportPriceList(grid);
        QVERIFY(stayedOpen);
        QVERIFY2(warning.text.contains(QDir::toNativeSeparators(path(QStringLiteral("nope")))),
                 qPrintable(warning.text));
        QCOMPARE(warning.icon, int(QMessageBox::Warning));
        QVERIFY(FilesIn(folder_->path()).isEmpty());
    }

    void failureKeepsTheOldFileAndSaysWhy_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("hugeCell");
        QTest::newRow("missing folder")
            << QStringLiteral("nope/x.xlsx") << QStringLiteral("文件夹不存在") << false;
        QTest::newRow("path is a folder")
            << QStringLiteral("sub") << QStringLiteral("是一个文件夹") << false;
        // The message counts rows and columns from 1, so the cell at [20][7] is reported as row
        // 21, column 8.
        QTest::newRow("cell text too long")
            << QStringLiteral("old.xlsx") << QStringLiteral("第 21 行、第 8 列") << true;
    }
    void failureKeepsTheOldFileAndSaysWhy() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QFETCH(bool, hugeCell);
        // Every row gets the same folder and files, whichever target it uses. The file inside
        // "sub" shows that a folder chosen as target keeps its contents.
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("sub")));
        QVERIFY(WriteFile(path(QStringLiteral("old.xlsx")), "old contents"));
        QVERIFY(WriteFile(path(QStringLiteral("sub/old.xlsx")), "old contents"));
        PriceListGrid grid;
        QList<QStringList> texts = DefaultLikeTexts();
        // Excel allows at most 32767 characters in a cell, so 40000 cannot be stored. It is the
        // grid's last cell, so the failure concerns the very end of the table.
        if (hugeCell)
            texts[20][7] = QString(40000, u'x');
        Fill(grid, texts);

        SeenMessageBox box;
        guard_->expectMessageBox(&box);
        ExportPriceList(grid, SaveTo(path(target)));
        QCOMPARE(box.caption, QStringLiteral("错误"));
        QCOMPARE(box.icon, int(QMessageBox::Critical));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(path(target))), qPrintable(box.text));
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
        QCOMPARE(ReadAll(path(QStringLiteral("old.xlsx"))), QByteArray("old contents"));
        QCOMPARE(ReadAll(path(QStringLiteral("sub/old.xlsx"))), QByteArray("old contents"));
        // "sub" is missing from this list because FilesIn names files only. A temporary file of
        // the failed export would show up in either list.
        QCOMPARE(FilesIn(folder_->path()), QStringList{QStringLiteral("old.xlsx")});
        QCOMPARE(FilesIn(path(QStringLiteral("sub"))), QStringList{QStringLiteral("old.xlsx")});
    }

    // A large grid shows its progress; cancelling it leaves the old file as it was.
    void cancelInProgressKeepsTheOldFile() {
        PriceListGrid grid;
        // With 8 columns this makes 1.6 million cells, enough work for the progress dialog to
        // appear before the export is done.
        constexpr int kRows = 200000;
        grid.setRowCount(kRows);
        grid.setColumnCount(8);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < 8; ++c)
                grid.SetCellText(r, c, GbkView("1.1750"));
        const QString target = path(QStringLiteral("old.xlsx"));
        QVERIFY(WriteFile(target, "old contents"));
        bool sawProgress = false;
        // The only window announced to the guard is the progress dialog. After the cancel no box
        // is expected, neither for success nor for an error.
        guard_->expect([&sawProgress](QWidget* widget) {
            if (auto* progress = qobject_cast<QProgressDialog*>(widget)) {
                sawProgress = true;
                progress->cancel();
            } else {
                widget->close();
            }
        });
        ExportEnvironment environment = SaveTo(target);
        // Without a delay the dialog does not depend on how fast the machine is.
        environment.progressDelayMs = 0;
        ExportPriceList(grid, environment);
        QVERIFY(sawProgress);
        QCOMPARE(ReadAll(target), QByteArray("old contents"));
        // The cancelled export must also have removed its unfinished temporary file.
        QCOMPARE(FilesIn(folder_->path()), QStringList{QStringLiteral("old.xlsx")});
    }
};

// Creates a QApplication, which the grid and the dialogs need as widgets.
QTEST_MAIN(ExcelExportTest)
#include "excel_export_test.moc"
