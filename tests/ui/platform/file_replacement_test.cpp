// The file operations of a safe save: the reasons the operator reads for each system error, and
// the lock that keeps a temporary file that is being written from another export's sweep.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include "ui/platform/file_replacement.hpp"

using namespace velmora;

// Exercises the steps of a safe save and compares their results, mostly errno values with 0 for
// success. One test maps error codes to sentences, while the others work on real files in a
// temporary folder of their own. The lock test sets LockedFile against RemoveUnlockedFile, and the
// probe test asks about targets before anything is written. The replacement tests take
// FileReplacement through begin, a write by name and commit with a check, or let it go out of
// scope without a commit.
class FileReplacementTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void reasonsNameTheCause_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("磁盘空间不足。");
        QTest::newRow("EACCES") << EACCES << QStringLiteral("没有写入权限。");
        QTest::newRow("EPERM") << EPERM << QStringLiteral("没有写入权限。");
        QTest::newRow("EROFS") << EROFS << QStringLiteral("磁盘是只读的。");
        QTest::newRow("EISDIR") << EISDIR
                                << QStringLiteral("所选的路径是一个文件夹，不能保存为文件。");
        QTest::newRow("ENOENT") << ENOENT << QStringLiteral("文件夹不存在。");
        QTest::newRow("ENOTDIR") << ENOTDIR << QStringLiteral("文件夹不存在。");
        QTest::newRow("EBUSY") << EBUSY << QStringLiteral("目标文件正被其他程序使用。");
        QTest::newRow("ENAMETOOLONG")
            << ENAMETOOLONG << QStringLiteral("路径太长，超过了系统允许的长度。");
        QTest::newRow("EIO") << EIO << QStringLiteral("磁盘读写出错。");
        QTest::newRow("EFBIG") << EFBIG << QStringLiteral("文件太大，超过了磁盘允许的大小。");
        QTest::newRow("ELOOP") << ELOOP << QStringLiteral("路径中的链接过多（可能循环指向自己）。");
        // EINVAL stands for codes without a sentence of their own. The number is filled in from
        // the macro, so on Linux, where it is 22, the text ends with 错误码 22.
        QTest::newRow("other") << EINVAL << QStringLiteral("系统错误（错误码 %1）。").arg(EINVAL);
    }
    void reasonsNameTheCause() {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(ReasonFromErrno(error), reason);
    }

    // A lock held by one open file keeps the file; without it the file goes. Only plain files.
    void onlyUnlockedPlainFilesAreRemoved() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("held.tmp"));
        {
            LockedFile held;
            QCOMPARE(held.createNew(path), 0);
            // The object already holding the file answers EBUSY, while a second object asking for
            // the same name gets EEXIST, so the two cases can be told apart.
            QCOMPARE(held.createNew(path), EBUSY);
            LockedFile again;
            QCOMPARE(again.createNew(path), EEXIST);
            // The lock must count even within the process that holds it. A traditional POSIX fcntl
            // record lock, which does not conflict inside one process, would not be enough for
            // this.
            QCOMPARE(RemoveUnlockedFile(path), EWOULDBLOCK);
            QVERIFY(QFile::exists(path));
            QCOMPARE(held.close(), 0);
            // Closing twice is harmless: the second call has nothing left to do and still reports
            // success.
            QCOMPARE(held.close(), 0);
        }
        // Success here shows that close released the lock but left the file on disk. The repeat
        // below gives ENOENT, so a file already gone differs from one just removed.
        QCOMPARE(RemoveUnlockedFile(path), 0);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(RemoveUnlockedFile(path), ENOENT);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        QCOMPARE(RemoveUnlockedFile(folder.filePath(QStringLiteral("sub"))), EINVAL);
#ifdef Q_OS_UNIX
        // Unix only, because on Windows QFile::link makes a shortcut file instead of a symbolic
        // link. The link must be refused and still be there afterwards.
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("sub")),
                            folder.filePath(QStringLiteral("link.tmp"))));
        QCOMPARE(RemoveUnlockedFile(folder.filePath(QStringLiteral("link.tmp"))), EINVAL);
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("link.tmp"))).isSymLink());
#endif
    }

    void probesSayWhyATargetCannotBeWritten() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("f.xlsx"));
        QCOMPARE(ProbeFolder(folder.path()), 0);
        QCOMPARE(ProbeFolder(folder.filePath(QStringLiteral("nope"))), ENOENT);
        QCOMPARE(ProbeReplaceable(file), 0);  // nothing there yet
        QFile created(file);
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.close();
        QCOMPARE(ProbeFolder(file), ENOTDIR);
        QCOMPARE(ProbeReplaceable(file), 0);
        // Longer than the 255 that common file systems allow for one name. An absent target counts
        // as replaceable, so an impossible name has to be told apart from one that is merely
        // unused.
        const QString longName = QString(300, u'x');
        QCOMPARE(ProbeReplaceable(folder.filePath(longName)), ENAMETOOLONG);
        QCOMPARE(ProbeFolder(folder.filePath(longName)), ENAMETOOLONG);
    }

    // The replacement sequence: a writer that opens the temporary by name, then the check.
    // Only a checked file replaces the target, with the target's permissions; every other way
    // out leaves the old file and no temporary.
    void replacementSequence_data() {
        QTest::addColumn<bool>("checkPasses");
        QTest::addColumn<bool>("commits");
        QTest::newRow("checked and committed") << true << true;
        QTest::newRow("check fails") << false << true;
        // No row pairs a failing check with no commit, since without a commit the check does not
        // run.
        QTest::newRow("dropped without commit") << true << false;
    }
    void replacementSequence() {
        QFETCH(bool, checkPasses);
        QFETCH(bool, commits);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("list.pdf"));
        writeFile(target, "old");
        // A mode that a new file would rarely get by default (0640 on Unix), so the comparison at
        // the end notices if the replacement kept its own permissions.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        // Read back instead of reusing the flags set above, because Qt also reports flags for the
        // current user.
        const QFile::Permissions before = QFile::permissions(target);
        bool checked = false;
        {
            // The inner scope matters: its end destroys the object, which is the only clean-up in
            // the row without a commit, before the folder is listed.
            FileReplacement replacement;
            QVERIFY(replacement.begin(folder.path(), QStringLiteral("velmora-test")));
            const QString temporary = replacement.temporaryPath();
            // Being in the target's folder keeps both names on one file system, where a rename can
            // swap them without copying.
            QCOMPARE(QFileInfo(temporary).absolutePath(), QFileInfo(target).absolutePath());
            QVERIFY(QFileInfo(temporary).fileName().startsWith(QStringLiteral(".velmora-test-")));
            writeFile(temporary, "new");  // the writer opens it by its name
            if (commits) {
                // The check reads the temporary by name, so commit has to call it while that file
                // still exists. When it returns false, commit fails with Step::Check and the
                // target keeps "old".
                const bool done = replacement.commit(target, [&] {
                    checked = true;
                    return checkPasses && readFile(temporary) == "new";
                });
                QCOMPARE(done, checkPasses);
                QCOMPARE(replacement.failedStep(),
                         checkPasses ? FileReplacement::Step::None : FileReplacement::Step::Check);
            }
        }
        // The check ran in both committing rows, including the one where it failed, and not in the
        // dropped one.
        QCOMPARE(checked, commits);
        QCOMPARE(readFile(target), QByteArray(checkPasses && commits ? "new" : "old"));
        QCOMPARE(QFile::permissions(target), before);
        // Hidden entries are listed too, because the temporary's name starts with a dot and a
        // leftover would otherwise go unnoticed on Unix.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("list.pdf")});
    }

    void replacementCannotBeginInAMissingFolder() {
        QTemporaryDir folder;
        FileReplacement replacement;
        QVERIFY(!replacement.begin(folder.filePath(QStringLiteral("missing")),
                                   QStringLiteral("velmora-test")));
        QCOMPARE(replacement.failedStep(), FileReplacement::Step::Create);
        QCOMPARE(replacement.error(), ENOENT);
        QVERIFY(!replacement.isOpen());
        // After a failed begin, commit must refuse even though this check would pass, and must not
        // create the target.
        QVERIFY(!replacement.commit(folder.filePath(QStringLiteral("t.pdf")), [] { return true; }));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("t.pdf"))));
    }

  private:
    // A failed check in here returns only from this helper: the test is marked as failed, but its
    // caller carries on.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // A file that cannot be opened reads as empty, which still differs from the "old" and "new"
    // the tests compare with.
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Creates a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(FileReplacementTest)
#include "file_replacement_test.moc"
