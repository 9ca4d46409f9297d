// Recording a lot from the calculator: the lot as last calculated goes into the ledger file with
// the next number; nothing is recorded without a result, or when a field changed since; a ledger
// that cannot be written leaves the lot unrecorded, the file untouched and the calculator usable.
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/ui/ledger/calculator_ledger_fixture.hpp"
#include "ui/ledger/record_lot_dialog.hpp"
#include "ui/printing/print_preview_window.hpp"

using namespace velmora;
using namespace velmora::test;

namespace {

QString Today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

std::vector<ledger::LotRecord> LotsOfToday(const QString& file) {
    const std::string day = Today().toStdString();
    return LotsRecorded(file, day + " 00:00:00", day + " 23:59:59");
}

}  // namespace

class RecordLotTest : public QObject, public CalculatorLedgerFixture {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    void init() { QVERIFY(openWithOwnLedger()); }
    void cleanup() {
        const QString problems = closeAndRemoveLedger();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // After a calculation the dialog shows the lot as calculated, and confirming stores it
    // with the seller under the next number of the year; the payment as a plain decimal.
    void recordsTheLotAsShown() {
        enterLot(QStringLiteral("18.5"), QStringLiteral("1000"), QStringLiteral("50"));
        calculate();
        const QStringList shown = results();
        QVERIFY(!shown.last().isEmpty());
        for (const QString& seller : {QStringLiteral("张三"), QString()}) {
            // Each recording its own calculation, of the same figures.
            calculate();
            QCOMPARE(results(), shown);
            QString paymentShown;
            guard_->expect([&](QWidget* modal) {
                auto* dialog = qobject_cast<RecordLotDialog*>(modal);
                QVERIFY(dialog != nullptr);
                paymentShown = dialog->findChild<QLabel*>(QStringLiteral("粮食价款"))->text();
                dialog->findChild<QLineEdit*>(QStringLiteral("售粮人编辑框"))->setText(seller);
                dialog->findChild<QCheckBox*>(QStringLiteral("打印结算单"))->setChecked(false);
                dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
            });
            button("按钮_记录本批")->click();
            QCOMPARE(paymentShown, shown[3]);
        }
        const std::vector<ledger::LotRecord> lots = LotsOfToday(ledgerFile());
        QCOMPARE(lots.size(), std::size_t{2});
        const QString year = Today().left(4);
        QCOMPARE(QString::fromStdString(lots[0].number), year + QStringLiteral("-000001"));
        QCOMPARE(QString::fromStdString(lots[1].number), year + QStringLiteral("-000002"));
        const ledger::LotRecord& lot = lots[0];
        QCOMPARE(QString::fromStdString(lot.seller), QStringLiteral("张三"));
        QCOMPARE(QString::fromStdString(lots[1].seller), QString());
        QCOMPARE(QString::fromStdString(lot.naturalMoisture), QStringLiteral("18.5"));
        QCOMPARE(QString::fromStdString(lot.gross), QStringLiteral("1000"));
        QCOMPARE(QString::fromStdString(lot.tare), QStringLiteral("50"));
        QCOMPARE(QString::fromStdString(lot.netBefore), shown[0]);
        QCOMPARE(QString::fromStdString(lot.deduction), shown[1]);
        QCOMPARE(QString::fromStdString(lot.netAfter), shown[2]);
        // Shown grouped with its unit ("2,131.45元"), stored plain ("2131.45").
        QVERIFY2(shown[3].contains(u',') && shown[3].endsWith(QStringLiteral("元")),
                 qPrintable(shown[3]));
        QString plainPayment = shown[3];
        plainPayment.remove(u',').remove(QStringLiteral("元"));
        QCOMPARE(QString::fromStdString(lot.payment), plainPayment);
        QCOMPARE(QString::fromStdString(lot.variety), QStringLiteral("玉米"));
        QCOMPARE(QString::fromStdString(lot.grade), QStringLiteral("2"));
        QCOMPARE(QString::fromStdString(lot.standardPrice), QStringLiteral("2.35"));
        QCOMPARE(QString::fromStdString(lot.step), QStringLiteral("0.5"));
        QCOMPARE(QString::fromStdString(lot.deductionRatio), QStringLiteral("0.75"));
        QVERIFY(QString::fromStdString(lot.recordedAt).startsWith(Today()));
        // The calculator is as it was.
        QCOMPARE(results(), shown);
    }

    // F8 pressed twice on one result records one lot: the second time a message names the
    // number it was recorded under and points to 补打结算单 for another slip. A new calculation
    // of the same figures is a new lot; a cancelled dialog records nothing and counts for
    // nothing.
    void oneCalculationIsOneLot() {
        enterLot(QStringLiteral("18.5"), QStringLiteral("12500"), QStringLiteral("350"));
        calculate();
        const auto recordInDialog = [](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->findChild<QCheckBox*>(QStringLiteral("打印结算单"))->setChecked(false);
            dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
        };
        guard_->expect(recordInDialog);
        pressF8();
        std::vector<ledger::LotRecord> lots = LotsOfToday(ledgerFile());
        QCOMPARE(lots.size(), std::size_t{1});
        const QString number = QString::fromStdString(lots[0].number);

        for (int again = 0; again < 2; ++again) {
            SeenMessageBox seen;
            guard_->expectMessageBox(&seen);
            pressF8();
            QCOMPARE(seen.caption, QStringLiteral("信息："));
            QVERIFY2(seen.text.contains(number), qPrintable(seen.text));
            QVERIFY2(seen.text.contains(QStringLiteral("补打结算单")), qPrintable(seen.text));
            QCOMPARE(LotsOfToday(ledgerFile()).size(), std::size_t{1});
        }

        // 按钮3 again, the same figures: recorded as a lot of its own.
        const QStringList shown = results();
        calculate();
        QCOMPARE(results(), shown);
        guard_->expect([](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->findChild<QPushButton*>(QStringLiteral("取消"))->click();
        });
        pressF8();
        QCOMPARE(LotsOfToday(ledgerFile()).size(), std::size_t{1});
        guard_->expect(recordInDialog);
        pressF8();
        lots = LotsOfToday(ledgerFile());
        QCOMPARE(lots.size(), std::size_t{2});
        QVERIFY(lots[1].number != lots[0].number);
        QCOMPARE(lots[1].payment, lots[0].payment);
        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        pressF8();
        QVERIFY2(seen.text.contains(QString::fromStdString(lots[1].number)), qPrintable(seen.text));
        QCOMPARE(LotsOfToday(ledgerFile()).size(), std::size_t{2});
    }

    // With the box "打印结算单" ticked the slip's preview follows the recording.
    void theSlipFollowsWhenAsked() {
        enterLot(QStringLiteral("16"), QStringLiteral("800"), QStringLiteral("30"));
        calculate();
        guard_->expect([](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            QVERIFY(dialog->findChild<QCheckBox*>(QStringLiteral("打印结算单"))->isChecked());
            dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
        });
        int pages = 0;
        guard_->expect(ClosePreview(&pages));
        button("按钮_记录本批")->click();
        QCOMPARE(pages, 1);
        QCOMPARE(LotsOfToday(ledgerFile()).size(), std::size_t{1});
    }

    // Nothing calculated (asked for with the key F8), or cleared since: a message, no dialog, no
    // file.
    void nothingToRecord() {
        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        QTest::keyClick(window_.get(), Qt::Key_F8);
        QVERIFY(seen.text.contains(QStringLiteral("还没有计算结果")));
        QCOMPARE(seen.caption, QStringLiteral("信息："));

        enterLot(QStringLiteral("18.5"), QStringLiteral("1000"), QStringLiteral("50"));
        calculate();
        button("按钮2")->click();
        guard_->expectMessageBox(&seen);
        button("按钮_记录本批")->click();
        QVERIFY(seen.text.contains(QStringLiteral("还没有计算结果")));
        QVERIFY(!QFile::exists(ledgerFile()));
    }

    // A field that fed the result changed after the calculation: calculate again first.
    void changedSinceTheCalculation_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("moisture") << "自然水分编辑框"
                                  << "19";
        QTest::newRow("gross") << "毛重编辑框"
                               << "1200";
        QTest::newRow("tare") << "皮重编辑框"
                              << "60";
        QTest::newRow("safe moisture") << "安全水分编辑框"
                                       << "13";
        QTest::newRow("ratio") << "扣量比编辑框"
                               << "1";
        QTest::newRow("price") << "标准价格编辑框"
                               << "2.4";
    }
    void changedSinceTheCalculation() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        enterLot(QStringLiteral("18.5"), QStringLiteral("1000"), QStringLiteral("50"));
        calculate();
        edit(field.toUtf8().constData())->setText(text);
        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        button("按钮_记录本批")->click();
        QVERIFY2(seen.text.contains(QStringLiteral("重新按")), qPrintable(seen.text));
        QVERIFY(!QFile::exists(ledgerFile()));

        // Calculated again, it records.
        calculate();
        guard_->expect([](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->findChild<QCheckBox*>(QStringLiteral("打印结算单"))->setChecked(false);
            dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
        });
        button("按钮_记录本批")->click();
        QCOMPARE(LotsOfToday(ledgerFile()).size(), std::size_t{1});
    }

    // A ledger file that is no database: the cause is shown, the dialog stays open, the lot is
    // not recorded, the file is left exactly as it was and the calculator goes on working.
    void aDamagedLedgerIsLeftAlone() {
        const QString path = ledgerFile();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QByteArray garbage(8192, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>((i * 131 + 7) % 251);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(garbage), garbage.size());
        }
        enterLot(QStringLiteral("18.5"), QStringLiteral("1000"), QStringLiteral("50"));
        calculate();
        SeenMessageBox seen;
        bool stayedOpen = false;
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            guard_->expectMessageBox(&seen);
            // Out of the guard's own call, so that it can answer the box that follows.
            QTimer::singleShot(0, dialog, [&, dialog] {
                dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
                stayedOpen = dialog->isVisible() && dialog->result() != QDialog::Accepted;
                dialog->findChild<QPushButton*>(QStringLiteral("取消"))->click();
            });
        });
        button("按钮_记录本批")->click();
        QVERIFY(stayedOpen);
        QCOMPARE(seen.caption, QStringLiteral("错误"));
        QVERIFY2(seen.text.startsWith(QStringLiteral("本批没有记录。")), qPrintable(seen.text));
        QVERIFY2(seen.text.size() > 10, qPrintable(seen.text));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);

        enterLot(QStringLiteral("15"), QStringLiteral("500"), QStringLiteral("20"));
        calculate();
        QCOMPARE(label("扣前净重标签")->text(), QStringLiteral("480"));
    }

  private:
    // F8 on the calculator, active again as on a desktop once the dialog or box before it closed.
    void pressF8() {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_F8);
    }
};

QTEST_MAIN(RecordLotTest)
#include "record_lot_test.moc"
