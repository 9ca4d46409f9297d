// The export with too little room on the disk: the real export runs in a process of its own
// (export_helper) inside a private mount namespace, its target folder on a small tmpfs that
// already holds the old file, and the system's temporary folder on a tiny one. Whatever the
// room, the export either completes a readable workbook or says "错误", keeps the old file and
// leaves no temporary file; never "转换完成" over a broken file. Needs root (as on CI) and
// util-linux's unshare; skipped elsewhere.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/export/workbook_reader.hpp"

using velmora::test::ReadWorkbook;

namespace {

// Mounts the tmpfs of size $2 on the folder $1 and a tiny one on /tmp (on a folder of the run's
// own, named by TMPDIR, when the build is under /tmp), puts the old file in,
// then fills the disk ("full") or makes it read-only ("readonly") before the export.
const QString kScript = QStringLiteral(
    R"(set -e
disk="$1"; size="$2"; mode="$3"; helper="$4"; rows="$5"; copy="$6"
mount -t tmpfs -o size="$size" tmpfs "$disk"
case "$disk:$helper" in
  /tmp/*|*:/tmp/*)
    # The build itself is under /tmp: a tiny tmpfs there would hide it, so the tiny
    # temporary folder is one of the run's own, named by TMPDIR.
    mkdir -p "$disk.tmp"; mount -t tmpfs -o size=16k tmpfs "$disk.tmp"; export TMPDIR="$disk.tmp" ;;
  *) mount -t tmpfs -o size=16k tmpfs /tmp ;;
esac
printf 'old contents' > "$disk/old.xlsx"
case "$mode" in
  full) dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null || true ;;
  readonly) mount -o remount,ro "$disk" ;;
esac
exec "$helper" export "$disk/old.xlsx" "$rows" "$copy"
)");

struct Run {
    QJsonObject report;
    QString error;  // why the run gave no report
};

Run RunInNamespace(const QString& disk, const QString& size, const QString& mode, int rows,
                   const QString& copyTo) {
    QProcess process;
    process.start(QStringLiteral("unshare"),
                  {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), kScript,
                   QStringLiteral("sh"), disk, size, mode, QStringLiteral(VELMORA_EXPORT_HELPER),
                   QString::number(rows), copyTo});
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        run.error = process.errorString() + QStringLiteral("\n") +
                    QString::fromUtf8(process.readAllStandardError());
        return run;
    }
    const QByteArray out = process.readAllStandardOutput();
    const QJsonDocument document = QJsonDocument::fromJson(out.trimmed().split('\n').last());
    run.report = document.object();
    if (run.report.isEmpty())
        run.error = QStringLiteral("no report: ") + QString::fromUtf8(out);
    return run;
}

}  // namespace

class ExportScratchSpaceTest : public QObject {
    Q_OBJECT
  private:
    QString skipReason_;

  private Q_SLOTS:
    void initTestCase() {
        // Outside /tmp, which each run covers with its own tiny tmpfs.
        QTemporaryDir probe(QDir::currentPath() + QStringLiteral("/probe-XXXXXX"));
        QProcess process;
        process.start(QStringLiteral("unshare"),
                      {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount -t tmpfs -o size=16k tmpfs \"$1\""),
                       QStringLiteral("sh"), probe.path()});
        const bool ran = process.waitForFinished(10000);
        if (!ran || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            skipReason_ = QStringLiteral(
                              "cannot mount a tmpfs in a private mount namespace (needs root "
                              "and util-linux unshare): ") +
                          (process.error() == QProcess::UnknownError
                               ? QString::fromUtf8(process.readAllStandardError()).trimmed()
                               : process.errorString());
    }

    void exportKeepsTheOldFileUnlessComplete_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("reason");  // empty: the export completes
        // 10,000 rows need about 6 MB of room at the peak (scratch data and workbook) and make
        // a workbook of about 300 kB.
        QTest::newRow("ample room, tiny system temporary folder")
            << QStringLiteral("8m") << QString() << 10000 << QString();
        QTest::newRow("full before the export") << QStringLiteral("1m") << QStringLiteral("full")
                                                << 10000 << QStringLiteral("磁盘空间不足");
        QTest::newRow("fills at once (16 kB)")
            << QStringLiteral("16k") << QString() << 10000 << QStringLiteral("磁盘空间不足");
        QTest::newRow("fills while the cells are written (1 MB)")
            << QStringLiteral("1m") << QString() << 10000 << QStringLiteral("磁盘空间不足");
        // The library reports success here: only the read-back finds the worksheet cut short.
        QTest::newRow("fills while the workbook is completed (4 MB)")
            << QStringLiteral("4m") << QString() << 10000 << QStringLiteral("写入的文件不完整");
        QTest::newRow("read-only disk") << QStringLiteral("1m") << QStringLiteral("readonly") << 20
                                        << QStringLiteral("磁盘是只读的");
    }
    void exportKeepsTheOldFileUnlessComplete() {
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
        QFETCH(QString, size);
        QFETCH(QString, mode);
        QFETCH(int, rows);
        QFETCH(QString, reason);
        QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/scratch-XXXXXX"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("disk")));
        const QString disk = folder.filePath(QStringLiteral("disk"));
        const QString copy = folder.filePath(QStringLiteral("copy.xlsx"));

        const Run run = RunInNamespace(disk, size, mode, rows, copy);
        QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
        const QJsonObject& report = run.report;
        QVERIFY2(report["unexpected"].toString().isEmpty(),
                 qPrintable(report["unexpected"].toString()));
        const QString text = report["text"].toString();
        QStringList expectedFiles{QStringLiteral("old.xlsx")};
        if (mode == QStringLiteral("full"))
            expectedFiles.prepend(QStringLiteral("filler"));
        QCOMPARE(report["files"].toArray().toVariantList(), QVariant(expectedFiles).toList());

        if (reason.isEmpty()) {
            QCOMPARE(report["caption"].toString(), QStringLiteral("转换完成"));
            QVERIFY(report["copied"].toBool());
            QString error;
            const QJsonObject book = ReadWorkbook(copy, &error);
            QVERIFY2(!book.isEmpty(), qPrintable(error));
            QCOMPARE(book["max_row"].toInt(), rows + 1);
            QCOMPARE(book["max_column"].toInt(), 8);
        } else {
            QCOMPARE(report["caption"].toString(), QStringLiteral("错误"));
            QVERIFY2(text.contains(reason), qPrintable(text));
            QCOMPARE(report["target"].toString(), QStringLiteral("old contents"));
        }
    }
};

QTEST_GUILESS_MAIN(ExportScratchSpaceTest)
#include "export_scratch_space_test.moc"
