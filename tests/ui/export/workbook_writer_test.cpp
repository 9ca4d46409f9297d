// The workbook layer on its own: a save that replaces the target only when it succeeds, quietly,
// and cells that a worksheet cannot hold.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>

#include <unistd.h>

#include "tests/ui/export/file_helpers.hpp"
#include "ui/export/workbook_writer.hpp"

using namespace velmora;
using velmora::test::FilesIn;
using velmora::test::ReadAll;
using velmora::test::WriteFile;

namespace {

// Points stderr at a file while it lives, to see what a step prints there.
class CapturedStderr {
  public:
    // Redirects the descriptor and not a stream object, so output from C libraries is caught too.
    // The flush sends text already buffered to the real stderr before the switch.
    CapturedStderr() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    // Puts stderr back even when a failed check leaves the test early. file_ is still open at this
    // point, as members are destroyed after this body.
    ~CapturedStderr() { restore(); }
    // Ends the capture: restore() flushes what is still buffered into the file, and whatever is
    // printed later goes to the real stderr.
    QByteArray text() {
        restore();
        file_.seek(0);
        return file_.readAll();
    }

  private:
    // Safe to call twice, from text() and again from the destructor: saved_ is -1 after the first
    // call.
    void restore() {
        if (saved_ < 0)
            return;
        // Must come before the dup2, or buffered text from the captured step would go to the real
        // stderr.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

}  // namespace

// Drives WorkbookWriter through create, writeCell and save on targets in temporary folders, and
// checks the folder as well as the return values. A step that fails returns false and leaves its
// reason in failure(), which the tests search for a telling phrase. Until save() succeeds the
// target must keep its old contents, and whether the book is saved or dropped, no file of the
// writer's own may remain.
class WorkbookWriterTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void createRefusesBadTargets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "nope/x.xlsx"
                                        << "文件夹不存在";
        // Names the folder that the test creates before calling create().
        QTest::newRow("folder") << "sub"
                                << "是一个文件夹";
        // Longer than a name (255 bytes) or a whole path (4096 bytes) may be.
        QTest::newRow("name too long") << QString(300, u'x') + ".xlsx"
                                       << "路径太长";
        // Twenty names of 250 bytes each stay under the limit for a name, but joined they come to
        // 20 * 250 + 19 = 5019 bytes, over the limit for a path.
        QStringList folders;
        for (int i = 0; i < 20; ++i)
            folders.append(QString(250, u'y'));
        QTest::newRow("path too long") << folders.join(u'/') + "/x.xlsx"
                                       << "路径太长";
    }
    void createRefusesBadTargets() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        WorkbookWriter book;
        QVERIFY(!book.create(folder.filePath(target), QStringLiteral("水份计价单")));
        QVERIFY2(book.failure().contains(reason), qUtf8Printable(book.failure()));
        // FilesIn lists files and not folders, so "sub" does not show; a temporary file left by
        // the refused create() would.
        QVERIFY(FilesIn(folder.path()).isEmpty());
    }

    void savedWorkbookReplacesTheTarget_data() {
        QTest::addColumn<QString>("subfolder");
        QTest::newRow("plain folder") << "book";
        // Where the system's code page cannot spell it (an English Windows), as with a Chinese
        // user name: the workbook, its scratch files and the read-back all find the folder.
        QTest::newRow("Chinese folder") << "收购 表格";
    }
    void savedWorkbookReplacesTheTarget() {
        QFETCH(QString, subfolder);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(subfolder));
        const QDir folder(root.filePath(subfolder));
        const QString target = folder.filePath(QStringLiteral("book.xlsx"));
        QVERIFY(WriteFile(target, "old"));
        // Permissions unlike those a private temporary file usually gets, so that the check after
        // the save can tell whether the old file's were carried over.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        WorkbookWriter book;
        QVERIFY2(book.create(target, QStringLiteral("水份计价单")), qUtf8Printable(book.failure()));
        // Fetched before save() so that its absence can be checked afterwards.
        const QString temp = book.temporaryPath();
        // Next to the target means on the same file system, where a rename can replace a file in
        // one step.
        QCOMPARE(QFileInfo(temp).absolutePath(), QFileInfo(target).absolutePath());
        QVERIFY(book.writeCell(0, 0, "水　分"));
        QVERIFY(book.writeCell(1, 0, "14.0"));
        // Cells have been written by now, yet the target is untouched before save().
        QCOMPARE(ReadAll(target), QByteArray("old"));
        QVERIFY2(book.save(), qUtf8Printable(book.failure()));
        // "PK" is how a zip file begins, so the old contents have given way to a workbook.
        QVERIFY(ReadAll(target).startsWith("PK"));
        const QFile::Permissions kept = QFile::permissions(target);
#ifdef Q_OS_UNIX
        QVERIFY(kept.testFlag(QFile::ReadGroup) && !kept.testFlag(QFile::WriteGroup) &&
                !kept.testFlag(QFile::ReadOther));
#else
        // Windows has no owner/group/other bits (its rights come from the folder): the one
        // permission a file carries is the read-only attribute, which stays off.
        QVERIFY(kept.testFlag(QFile::WriteOwner));
#endif
        QVERIFY(!QFile::exists(temp));
        QCOMPARE(FilesIn(folder.path()), QStringList{QStringLiteral("book.xlsx")});
    }

    void discardLeavesNothingBehind() {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("book.xlsx"));
        QVERIFY(WriteFile(target, "old"));
        {
            // The inner block ends the writer's life without a save, so the checks after it see
            // what its destructor leaves.
            WorkbookWriter book;
            QVERIFY(book.create(target, QStringLiteral("水份计价单")));
            QVERIFY(book.writeCell(0, 0, "1.5"));
            // The old target and the temporary workbook make 2; an open scratch file adds one
            // where the platform shows it. This proves there was something to clean up.
            QCOMPARE(FilesIn(folder.path()).size(), 2 + test::kScratchFilesPerOpenWorkbook);
        }  // dropped unsaved
        QCOMPARE(ReadAll(target), QByteArray("old"));
        QCOMPARE(FilesIn(folder.path()), QStringList{QStringLiteral("book.xlsx")});
    }

    void cellsOutsideAWorksheetFail_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        // Rows and columns count from 0, so the maximum used as an index is the first one outside:
        // index 1048576 is reported as row 1048577, and column index 16384 as 16385.
        QTest::newRow("row past the last")
            << int(kWorksheetMaxRows) << 0 << QByteArray("1") << "第 1048577 行";
        QTest::newRow("column past the last")
            << 0 << int(kWorksheetMaxColumns) << QByteArray("1") << "第 16385 列";
        // One character over the 32767 that a cell can hold.
        QTest::newRow("text too long") << 3 << 2 << QByteArray(32768, 'x') << "32767";
    }
    void cellsOutsideAWorksheetFail() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        WorkbookWriter book;
        QVERIFY(book.create(folder.filePath(QStringLiteral("x.xlsx")), QStringLiteral("表")));
        // The longest text allowed is accepted, so the refusal below marks the exact limit.
        QVERIFY(book.writeCell(0, 0, QByteArray(32767, 'y').toStdString()));
        QVERIFY(!book.writeCell(row, column, text.toStdString()));
        QVERIFY2(book.failure().contains(reason), qUtf8Printable(book.failure()));
    }

    // The folder disappears while the workbook is written: the save fails with a reason and
    // prints nothing on stderr.
    void failedSaveIsQuietAndSaysWhy() {
#ifdef Q_OS_WIN
        QSKIP(
            "Windows does not remove a folder while files in it are open (the workbook's "
            "scratch file is), so the folder cannot disappear during the export there");
#endif
        QTemporaryDir folder;
        const QString sub = folder.filePath(QStringLiteral("sub"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        WorkbookWriter book;
        QVERIFY(book.create(sub + QStringLiteral("/x.xlsx"), QStringLiteral("水份计价单")));
        QVERIFY(book.writeCell(0, 0, "14.0"));
        // Unix lets open files be unlinked, so the folder goes away under the writer while it is
        // still at work.
        QVERIFY(QDir(sub).removeRecursively());
        // Created after the setup, so that what it catches comes from save() alone.
        CapturedStderr captured;
        QVERIFY(!book.save());
        // text() also gives stderr back, before the remaining checks can report anything.
        QCOMPARE(captured.text(), QByteArray());
        QVERIFY2(book.failure().contains(QStringLiteral("文件夹不存在")),
                 qUtf8Printable(book.failure()));
        // The failed save must not bring the removed folder back.
        QVERIFY(!QFileInfo::exists(sub));
    }
};

QTEST_GUILESS_MAIN(WorkbookWriterTest)
#include "workbook_writer_test.moc"
