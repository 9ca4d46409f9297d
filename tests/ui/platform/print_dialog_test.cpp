// Windows' PDF writer among the printers that the print dialog offers: recognised by its driver
// under any name, or by its name where a remote session passes it on under another driver.
#include <QTest>

#include "ui/platform/print_dialog.hpp"

using namespace velmora;

// Checks two predicates against one table of printer and driver names. Qt Test runs the check once
// for each row that the _data slot adds. IsWindowsPdfWriter must give the row's answer on every
// platform, while IsPdfWriterPrinter must give the same answer on Windows and false elsewhere.
class PrintDialogTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void windowsPdfWriter_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("pdfWriter");
        QTest::newRow("as installed") << "Microsoft Print to PDF"
                                      << "Microsoft Print To PDF" << true;
        // The name gives no hint here, so the driver alone has to decide. Qt Test reads these
        // plain literals as UTF-8 into the QString columns.
        QTest::newRow("renamed by the operator") << "我的PDF"
                                                 << "Microsoft Print To PDF" << true;
        QTest::newRow("other case") << "MICROSOFT PRINT TO PDF"
                                    << "microsoft print to pdf" << true;
        // The driver is a generic one and the name carries a suffix, so comparing whole names for
        // equality would miss this printer.
        QTest::newRow("passed on by a remote desktop") << "Microsoft Print to PDF (redirected 2)"
                                                       << "Remote Desktop Easy Print" << true;
        QTest::newRow("driver unknown") << "Microsoft Print to PDF"
                                        << "" << true;
        QTest::newRow("XPS writer") << "Microsoft XPS Document Writer"
                                    << "Microsoft XPS Document Writer v4" << false;
        QTest::newRow("a real printer") << "HP LaserJet P1108"
                                        << "HP LaserJet Professional P1108" << false;
        QTest::newRow("CUPS PDF queue under Wine") << "PDF"
                                                   << "Wine PostScript Driver" << false;
        // Together with the redirected row this pins the name match to the beginning: a plain
        // "contains" test would wrongly accept this one.
        QTest::newRow("a name that only mentions it") << "Not Microsoft Print to PDF"
                                                      << "Generic / Text Only" << false;
        // Two empty strings must not count as a match.
        QTest::newRow("nothing") << ""
                                 << "" << false;
    }
    void windowsPdfWriter() {
        QFETCH(QString, printer);
        QFETCH(QString, driver);
        QFETCH(bool, pdfWriter);
        QCOMPARE(IsWindowsPdfWriter(printer, driver), pdfWriter);
#ifdef Q_OS_WIN
        QCOMPARE(IsPdfWriterPrinter(printer, driver), pdfWriter);
#else
        QVERIFY(!IsPdfWriterPrinter(printer, driver));  // CUPS' PDF queues ask nothing
#endif
    }
};

QTEST_MAIN(PrintDialogTest)
#include "print_dialog_test.moc"
