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
using namespace Qt::StringLiterals;

class FileReplacementTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void reasonsNameTheCause_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ENOSPC") << ENOSPC << u"磁盘空间不足。"_s;
        QTest::newRow("EACCES") << EACCES << u"没有写入权限。"_s;
        QTest::newRow("EPERM") << EPERM << u"没有写入权限。"_s;
        QTest::newRow("EROFS") << EROFS << u"磁盘是只读的。"_s;
        QTest::newRow("EISDIR") << EISDIR << u"所选的路径是一个文件夹，不能保存为文件。"_s;
        QTest::newRow("ENOENT") << ENOENT << u"文件夹不存在。"_s;
        QTest::newRow("ENOTDIR") << ENOTDIR << u"文件夹不存在。"_s;
        QTest::newRow("EBUSY") << EBUSY << u"目标文件正被其他程序使用。"_s;
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << u"路径太长，超过了系统允许的长度。"_s;
        QTest::newRow("EIO") << EIO << u"磁盘读写出错。"_s;
        QTest::newRow("EFBIG") << EFBIG << u"文件太大，超过了磁盘允许的大小。"_s;
        QTest::newRow("ELOOP") << ELOOP << u"路径中的链接过多（可能循环指向自己）。"_s;
        QTest::newRow("other") << EINVAL << u"系统错误（错误码 %1）。"_s.arg(EINVAL);
    }
    void reasonsNameTheCause() {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(ReasonFromErrno(error), reason);
    }

    // A lock held by one open file keeps the file; without it the file goes. Only plain files.
    void onlyUnlockedPlainFilesAreRemoved() {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"held.tmp"_s);
        {
            LockedFile held;
            QCOMPARE(held.createNew(path), 0);
            QCOMPARE(held.createNew(path), EBUSY);
            LockedFile again;
            QCOMPARE(again.createNew(path), EEXIST);
            QCOMPARE(RemoveUnlockedFile(path), EWOULDBLOCK);
            QVERIFY(QFile::exists(path));
            QCOMPARE(held.close(), 0);
            QCOMPARE(held.close(), 0);
        }
        QCOMPARE(RemoveUnlockedFile(path), 0);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(RemoveUnlockedFile(path), ENOENT);
        QVERIFY(QDir(folder.path()).mkdir(u"sub"_s));
        QCOMPARE(RemoveUnlockedFile(folder.filePath(u"sub"_s)), EINVAL);
#ifdef Q_OS_UNIX
        QVERIFY(QFile::link(folder.filePath(u"sub"_s), folder.filePath(u"link.tmp"_s)));
        QCOMPARE(RemoveUnlockedFile(folder.filePath(u"link.tmp"_s)), EINVAL);
        QVERIFY(QFileInfo(folder.filePath(u"link.tmp"_s)).isSymLink());
#endif
    }

    void probesSayWhyATargetCannotBeWritten() {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"f.xlsx"_s);
        QCOMPARE(ProbeFolder(folder.path()), 0);
        QCOMPARE(ProbeFolder(folder.filePath(u"nope"_s)), ENOENT);
        QCOMPARE(ProbeReplaceable(file), 0);  // nothing there yet
        QFile created(file);
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.close();
        QCOMPARE(ProbeFolder(file), ENOTDIR);
        QCOMPARE(ProbeReplaceable(file), 0);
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
        QTest::newRow("dropped without commit") << true << false;
    }
    void replacementSequence() {
        QFETCH(bool, checkPasses);
        QFETCH(bool, commits);
        QTemporaryDir folder;
        const QString target = folder.filePath(u"list.pdf"_s);
        WriteFile(target, "old");
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const QFile::Permissions before = QFile::permissions(target);
        bool checked = false;
        {
            FileReplacement replacement;
            QVERIFY(replacement.begin(folder.path(), u"velmora-test"_s));
            const QString temporary = replacement.temporaryPath();
            QCOMPARE(QFileInfo(temporary).absolutePath(), QFileInfo(target).absolutePath());
            QVERIFY(QFileInfo(temporary).fileName().startsWith(u".velmora-test-"_s));
            WriteFile(temporary, "new");  // the writer opens it by its name
            if (commits) {
                const bool done = replacement.commit(target, [&] {
                    checked = true;
                    return checkPasses && ReadFile(temporary) == "new";
                });
                QCOMPARE(done, checkPasses);
                QCOMPARE(replacement.failedStep(),
                         checkPasses ? FileReplacement::Step::None : FileReplacement::Step::Check);
            }
        }
        QCOMPARE(checked, commits);
        QCOMPARE(ReadFile(target), QByteArray(checkPasses && commits ? "new" : "old"));
        QCOMPARE(QFile::permissions(target), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"list.pdf"_s});
    }

    void replacementCannotBeginInAMissingFolder() {
        QTemporaryDir folder;
        FileReplacement replacement;
        QVERIFY(!replacement.begin(folder.filePath(u"missing"_s), u"velmora-test"_s));
        QCOMPARE(replacement.failedStep(), FileReplacement::Step::Create);
        QCOMPARE(replacement.error(), ENOENT);
        QVERIFY(!replacement.isOpen());
        QVERIFY(!replacement.commit(folder.filePath(u"t.pdf"_s), [] { return true; }));
        QVERIFY(!QFile::exists(folder.filePath(u"t.pdf"_s)));
    }

  private:
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QTEST_GUILESS_MAIN(FileReplacementTest)
#include "file_replacement_test.moc"
