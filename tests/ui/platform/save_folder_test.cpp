// The folder that save dialogs start in: the last one saved to in this run, else the documents
// folder, else home; never the program's own folder (nor anything below it) and never a folder
// that has gone. Run on a tree of folders made for the test.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ui/platform/save_folder.hpp"

using namespace velmora;

class SaveFolderTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir tree_;

    // A name of the tree as a path; "" stays empty (no such candidate).
    QString at(const QString& name) const {
        return name.isEmpty() ? QString() : QDir::cleanPath(tree_.filePath(name));
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(tree_.isValid());
        for (const char* folder :
             {"Documents", "home/Documents", "program/sub", "program-old", "saved", "other"})
            QVERIFY(QDir(tree_.path()).mkpath(QString::fromLatin1(folder)));
#ifndef Q_OS_WIN
        // The documents folder of this test's own home (Windows names its own known folder).
        qputenv("HOME", QFile::encodeName(at(QStringLiteral("home"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(at(QStringLiteral("home/.config"))));
#endif
    }

    void chooseStartFolder_data() {
        QTest::addColumn<QString>("lastUsed");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("start");
        QTest::newRow("nothing saved yet: documents") << ""
                                                      << "Documents"
                                                      << "home"
                                                      << "program"
                                                      << "Documents";
        QTest::newRow("saved before: that folder") << "saved"
                                                   << "Documents"
                                                   << "home"
                                                   << "program"
                                                   << "saved";
        QTest::newRow("saved to a folder since removed") << "gone"
                                                         << "Documents"
                                                         << "home"
                                                         << "program"
                                                         << "Documents";
        QTest::newRow("saved in the program's folder") << "program"
                                                       << "Documents"
                                                       << "home"
                                                       << "program"
                                                       << "Documents";
        QTest::newRow("saved below the program's folder") << "program/sub"
                                                          << "Documents"
                                                          << "home"
                                                          << "program"
                                                          << "Documents";
        QTest::newRow("a folder whose name starts like the program's") << "program-old"
                                                                       << "Documents"
                                                                       << "home"
                                                                       << "program"
                                                                       << "program-old";
        QTest::newRow("no documents folder: home") << ""
                                                   << "gone"
                                                   << "home"
                                                   << "program"
                                                   << "home";
        QTest::newRow("documents unknown: home") << ""
                                                 << ""
                                                 << "home"
                                                 << "program"
                                                 << "home";
        QTest::newRow("documents is the program's folder") << ""
                                                           << "program"
                                                           << "home"
                                                           << "program"
                                                           << "home";
        QTest::newRow("nothing counts: home all the same") << "program/sub"
                                                           << ""
                                                           << "program"
                                                           << "program"
                                                           << "program";
        QTest::newRow("program folder unknown") << "saved"
                                                << "Documents"
                                                << "home"
                                                << ""
                                                << "saved";
    }
    void chooseStartFolder() {
        QFETCH(QString, lastUsed);
        QFETCH(QString, documents);
        QFETCH(QString, home);
        QFETCH(QString, program);
        QFETCH(QString, start);
        QCOMPARE(ChooseStartFolder(at(lastUsed), at(documents), at(home), at(program)), at(start));
    }

    // The run's memory, as the dialogs use it: documents first, whatever the working folder;
    // then the folder of each file chosen; back to documents when that folder goes or when the
    // file chosen lay in the program's own folder.
    void startFolderThroughTheRun() {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(documents).isDir())
            QSKIP("this test's home has no documents folder");
        const QString program = QCoreApplication::applicationDirPath();
        QVERIFY(QDir::setCurrent(program));  // as a shortcut that starts the program there

        QCOMPARE(SaveDialogFolder(), QDir::cleanPath(documents));

        RememberSavedFile(at(QStringLiteral("saved/price list.xlsx")));
        QCOMPARE(SaveDialogFolder(), at(QStringLiteral("saved")));
        RememberSavedFile(at(QStringLiteral("other/price list.pdf")));
        QCOMPARE(SaveDialogFolder(), at(QStringLiteral("other")));
        RememberSavedFile(QString());  // nothing chosen: the memory stays
        QCOMPARE(SaveDialogFolder(), at(QStringLiteral("other")));

        QVERIFY(QDir(at(QStringLiteral("other"))).removeRecursively());
        QCOMPARE(SaveDialogFolder(), QDir::cleanPath(documents));

        RememberSavedFile(QDir(program).filePath(QStringLiteral("in the program folder.xlsx")));
        QCOMPARE(SaveDialogFolder(), QDir::cleanPath(documents));
    }
};

QTEST_MAIN(SaveFolderTest)
#include "save_folder_test.moc"
