// A lot under a rule other than the designed one, with its weights' sources: recorded through
// the record dialog, its slip printed through the preview and the print dialog on each paper and
// read back, then seen in the ledger window among older lots that have none of its texts, in the
// table, the totals and the workbook.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ledger/lot_fields.hpp"
#include "tests/ui/export/workbook_reader.hpp"
#include "tests/ui/ledger/ledger_fixture.hpp"
#include "tests/ui/printing/print_test_support.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/documents/settlement_slip.hpp"
#include "ui/export/excel_export.hpp"
#include "ui/ledger/ledger_face.hpp"
#include "ui/ledger/ledger_table.hpp"
#include "ui/ledger/ledger_window.hpp"
#include "ui/ledger/record_lot_dialog.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/station/ledger_session.hpp"

using namespace velmora;
using namespace velmora::test;

namespace {

// The columns every list shows.
const int kEveryListsColumns = static_cast<int>(BaseColumns().size());

// A lot of maize as the calculator shows it under the 2024 national rule: 24,160 kg net, the
// moisture 15.1 % against 14.0 % (two full steps of 0.5, 1.3 %), the impurity 1.9 % against
// 1.0 % (three full steps of 0.3, 0.9 %): 2.2 % of the net, 532 kg, of which 217 kg for the
// impurity; 容重 700 g/L grades it 二等, grade 3's 2.35 元/公斤 plus 0.04.
// The first weigh ticket of the year in a new ledger file, whose weights the rule lot shows.
std::string TicketNumber() {
    return "B" + std::to_string(QDate::currentDate().year()) + "-000001";
}

// That ticket, weighed and finished in `file`: a lot names the ticket it was weighed on.
bool FinishTicket(ledger::TicketStore& tickets) {
    const std::string now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    auto opened = tickets.openTicket({"吉A12345", "王建国", "玉米", {"36540", "scale", "", now}});
    if (!opened)
        return false;
    auto closed = tickets.closeTicket(opened->number, {"12380", "typed", "", now});
    return closed && closed->number == TicketNumber();
}

ledger::LotEntry ShownRuleLot() {
    ledger::LotEntry lot;
    lot.variety = "玉米";
    lot.grade = "2";
    lot.naturalMoisture = "15.1";
    lot.safeMoisture = "14";
    lot.gross = "36540";
    lot.tare = "12380";
    lot.netBefore = "24160";
    lot.deduction = "532";
    lot.netAfter = "23628";
    lot.payment = "56,470.92元";
    lot.standardPrice = "2.35";
    lot.step = "0.5";
    lot.deductionRatio = "0.65";
    lot.ruleName = "国家标准 2024";
    lot.measuredImpurity = "1.9";
    lot.standardImpurity = "1.0";
    lot.impurityDeduction = "217";
    lot.gradingReading = "700";
    lot.gradeFound = "二等";
    lot.priceUsed = "2.39";
    lot.grossSource = "scale";
    lot.tareSource = "typed";
    lot.ticketNumber = TicketNumber();
    return lot;
}

QString Today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A text read back from a PDF file without its blanks and line ends.
QString Squeezed(QString text) {
    text.remove(u' ');
    text.remove(u'\n');
    return text;
}

}  // namespace

class RuleLotTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ModalGuard> guard_;
    std::unique_ptr<LedgerSession> session_;

    QString ledgerFile() const { return LedgerPath(*folder_); }

  private Q_SLOTS:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // Whatever the print step proposes lands in this test's own folder.
        qputenv("HOME", QFile::encodeName(folder_->path()));
        guard_ = std::make_unique<ModalGuard>();
        session_ = std::make_unique<LedgerSession>(ledgerFile());
    }
    void cleanup() {
        session_.reset();
        const QString problems = guard_->problems();
        guard_.reset();
        folder_.reset();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // The operator's path: the record dialog shows the rule's texts, 记录 with 打印结算单 on the
    // paper chosen, the slip's preview, 打印, the print dialog confirmed on its file entry. The
    // slip on its own paper names the rule, the impurity and its deduction, the grade, the price
    // used and where each weight came from; the ledger window then shows the lot with them.
    void recordedPrintedAndListed_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("mediaBox");
        QTest::newRow("A4") << static_cast<int>(SlipPaper::A4)
                            << QStringLiteral("0.00 0.00 595.00 842.00");
        QTest::newRow("A5") << static_cast<int>(SlipPaper::A5)
                            << QStringLiteral("0.00 0.00 420.00 595.00");
        QTest::newRow("continuous")
            << static_cast<int>(SlipPaper::Continuous) << QStringLiteral("0.00 0.00 684.00 396.00");
        QTest::newRow("receipt") << static_cast<int>(SlipPaper::Receipt80)
                                 << QStringLiteral("0.00 0.00 227.00 567.00");
    }
    void recordedPrintedAndListed() {
#ifdef Q_OS_WIN
        QSKIP(
            "on Windows QPrintDialog opens the system's own print dialog (PrintDlgEx), not a Qt "
            "widget: the test cannot see or answer it");
#endif
        QFETCH(int, paper);
        QFETCH(QString, mediaBox);
        const QString target = folder_->filePath(QStringLiteral("结算单.pdf"));
        QWidget calculator;
        QStringList dialogTexts;
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            for (const char* name : {"扣量规则", "实测杂质", "定等读数", "定等结果", "毛重", "皮重",
                                     "过磅单号", "扣量合计", "杂质扣量", "执行价格"}) {
                auto* label = dialog->findChild<QLabel*>(QString::fromUtf8(name));
                QVERIFY2(label != nullptr, name);
                dialogTexts << QString::fromUtf8(name) + QStringLiteral("=") + label->text();
            }
            QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("水分扣量")) == nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("售粮人编辑框"))
                ->setText(QStringLiteral("王建国"));
            auto* papers = dialog->findChild<QComboBox*>(QStringLiteral("纸张组合框"));
            papers->setCurrentIndex(papers->findData(paper));
            QVERIFY(dialog->findChild<QCheckBox*>(QStringLiteral("打印结算单"))->isChecked());
            dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
        });
        guard_->expect([](QWidget* modal) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
            QVERIFY(preview != nullptr);
            QCOMPARE(preview->pageCount(), 1);
            preview->button(QStringLiteral("打印"))->click();
        });
        guard_->expect([&target](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog != nullptr);
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers != nullptr && printers->count() > 0);
            printers->setCurrentIndex(printers->count() - 1);
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(file != nullptr);
            file->setText(target);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(box != nullptr);
            box->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(!session_->open());
        QVERIFY(FinishTicket(session_->tickets()));
        ShownLot shown{ShownRuleLot(), {}};
        QVERIFY(RecordShownLot(&calculator, *session_, shown));
        QVERIFY(!shown.recordedAs.empty());
        QCOMPARE(dialogTexts,
                 (QStringList{
                     QStringLiteral("扣量规则=国家标准 2024"),
                     QStringLiteral("实测杂质=1.9%（标准 1.0%）"), QStringLiteral("定等读数=700"),
                     QStringLiteral("定等结果=二等"), QStringLiteral("毛重=36540 公斤（磅取）"),
                     QStringLiteral("皮重=12380 公斤（手输）"),
                     QStringLiteral("过磅单号=") + QString::fromStdString(TicketNumber()),
                     QStringLiteral("扣量合计=532 公斤"), QStringLiteral("杂质扣量=217 公斤"),
                     QStringLiteral("执行价格=2.39 元/公斤")}));

        // The slip, on its own paper, read back.
        QVERIFY2(QFile::exists(target), qPrintable(target));
        const QStringList boxes = PdfInfoField(target, QStringLiteral("Page size")).split(u' ');
        QVERIFY(boxes.size() >= 3);
        const QStringList expectedBox = mediaBox.split(u' ');
        QVERIFY2(qAbs(boxes[0].toDouble() - expectedBox[2].toDouble()) < 1.5,
                 qPrintable(boxes.join(u' ')));
        QVERIFY2(qAbs(boxes[2].toDouble() - expectedBox[3].toDouble()) < 1.5,
                 qPrintable(boxes.join(u' ')));
        const QStringList pages = PdfPageTexts(target);
        QCOMPARE(pages.size(), 1);
        const QString text = Squeezed(pages.first());
        for (const char* expected :
             {"粮食收购结算单", "王建国", "扣量规则", "国家标准2024", "实测杂质",
              "1.9%（标准1.0%）", "杂质扣量", "217公斤", "扣量合计", "532公斤", "定等结果", "二等",
              "执行价格", "2.39元/公斤", "36540公斤（磅取）", "12380公斤（手输）", "过磅单号",
              "56,470.92元", "伍万陆仟肆佰柒拾元玖角贰分"}) {
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + QStringLiteral(" not in:\n") + text));
        }
        QVERIFY2(text.contains(QString::fromStdString(TicketNumber())), qPrintable(text));
        // The designed rule's step and ratio say nothing of this lot's rule.
        QVERIFY2(!text.contains(QStringLiteral("扣量标准")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("水分扣量")), qPrintable(text));
        KeepSample(
            target,
            QStringLiteral("rule-slip-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));

        // The ledger window shows the lot with the rule's texts, as stored.
        LedgerWindow window(*session_);
        QVERIFY(window.showDays(QDate::currentDate(), QDate::currentDate()));
        QCOMPARE(window.model().rowCount(), 1);
        const ledger::LotRecord& lot = window.model().lots().front();
        QCOMPARE(lot.number, shown.recordedAs);
        QCOMPARE(lot.payment, std::string("56470.92"));
        QCOMPARE(lot.impurityDeduction, std::string("217"));
        QCOMPARE(lot.grossSource, std::string("scale"));
        QCOMPARE(lot.tareSource, std::string("typed"));
        const QStringList row = LedgerRowTexts(lot, window.model().columns());
        const QStringList headings = LedgerHeadings(window.model().columns());
        QCOMPARE(row.size(), headings.size());
        QCOMPARE(row[headings.indexOf(QStringLiteral("杂质扣量(公斤)"))], QStringLiteral("217"));
        QCOMPARE(row[headings.indexOf(QStringLiteral("毛重来源"))], QStringLiteral("磅取"));
        QCOMPARE(row[headings.indexOf(QStringLiteral("皮重来源"))], QStringLiteral("手输"));
        QCOMPARE(row[headings.indexOf(QStringLiteral("执行价格(元/公斤)"))],
                 QStringLiteral("2.39"));
    }

    // The columns a list shows follow its lots: the thirteen of every list, and each of the
    // rule's and the sources' columns that some lot of it has.
    void columnsFollowTheLots_data() {
        QTest::addColumn<QStringList>("kinds");  // "old", "rule", "typed", "voided rule"
        QTest::addColumn<QStringList>("extra");  // the headings after 状态
        QTest::newRow("old lots only") << QStringList{"old", "old"} << QStringList{};
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("a rule lot among old ones")
            << QStringList{"old", "rule", "old"}
            << QStringList{"扣量规则", "实测杂质(%)", "标准杂质(%)",       "杂质扣量(公斤)",
                           "定等读数", "定等结果",    "执行价格(元/公斤)", "毛重来源",
                           "皮重来源", "过磅单号"};
        QTest::newRow("weights typed, no rule")
            << QStringList{"old", "typed"} << QStringList{"毛重来源", "皮重来源"};
        QTest::newRow("the rule lot voided")
            << QStringList{"old", "voided rule"}
            << QStringList{"扣量规则", "实测杂质(%)", "标准杂质(%)",       "杂质扣量(公斤)",
                           "定等读数", "定等结果",    "执行价格(元/公斤)", "毛重来源",
                           "皮重来源", "过磅单号"};
    }
    void columnsFollowTheLots() {
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, extra);
        std::vector<ledger::LotRecord> lots;
        for (const QString& kind : kinds) {
            ledger::LotRecord lot;
            static_cast<ledger::LotEntry&>(lot) =
                kind.contains(QStringLiteral("rule"))
                    ? ShownRuleLot()
                    : SampleLot(QDate::currentDate(), "08:00:00", "1000", "50", "2131.45");
            if (kind == QStringLiteral("typed"))
                lot.grossSource = lot.tareSource = "typed";
            if (kind.startsWith(QStringLiteral("voided")))
                lot.state = ledger::LotState::Voided;
            lots.push_back(lot);
        }
        const std::vector<TableColumn> columns = LedgerColumnsFor(lots);
        const QStringList headings = LedgerHeadings(columns);
        QCOMPARE(headings.mid(0, kEveryListsColumns).size(), LedgerHeadings().size());
        QCOMPARE(headings.mid(kEveryListsColumns), extra);
        // The deduction holds the impurity's share too where the list shows that share.
        QCOMPARE(headings[ColumnIndex(FieldColumn(ledger::LotField::Deduction))],
                 extra.contains(QStringLiteral("杂质扣量(公斤)"))
                     ? QStringLiteral("扣量合计(公斤)")
                     : QStringLiteral("水分扣量(公斤)"));
        if (extra.isEmpty())
            QCOMPARE(headings, LedgerHeadings());
        for (const ledger::LotRecord& lot : lots) {
            const QStringList row = LedgerRowTexts(lot, columns);
            QCOMPARE(row.size(), headings.size());
            if (lot.ruleName.empty() && lot.grossSource.empty()) {
                // An old lot: the thirteen as before, nothing (never 0) under the new headings.
                QCOMPARE(row.mid(0, kEveryListsColumns), LedgerRowTexts(lot));
                for (const QString& cell : row.mid(kEveryListsColumns))
                    QCOMPARE(cell, QString());
            }
        }
    }

    // Old lots and rule lots in one day: the totals add the impurity deduction of the counted
    // rule lots and the six figures exactly; the window's totals line and the workbook say so,
    // the old lots' cells empty in the workbook.
    void totalsAndWorkbookWithOldAndRuleLots() {
        const QDate today = QDate::currentDate();
        {
            auto store = ledger::LedgerFile::open(FileSystemPath(ledgerFile()));
            QVERIFY(store.ok());
            QVERIFY(FinishTicket(store->tickets()));
            QVERIFY(store->lots().recordLot(SampleLot(today, "08:00:00", "1000", "50", "2131.45")));
            ledger::LotEntry rule = ledger::StoredEntry(ShownRuleLot()).value();
            rule.recordedAt = Today().toStdString() + " 09:00:00";
            QVERIFY(store->lots().recordLot(rule));
            ledger::LotEntry second = rule;
            second.recordedAt = Today().toStdString() + " 09:30:00";
            second.impurityDeduction = "-35";
            second.deduction = "280";
            second.netAfter = "23880";
            second.payment = "57073.20";
            QVERIFY(store->lots().recordLot(second));
            ledger::LotEntry voided = rule;
            voided.recordedAt = Today().toStdString() + " 10:00:00";
            const auto recorded = store->lots().recordLot(voided);
            QVERIFY(recorded);
            QVERIFY(store->lots().voidLot(recorded->number, "重复过磅", "2026-01-01 00:00:00"));
            QVERIFY(store->lots().recordLot(SampleLot(today, "11:00:00", "805", "5", "1700.05")));
        }
        LedgerWindow window(*session_);
        QVERIFY(window.showDays(today, today));
        QCOMPARE(window.model().rowCount(), 5);
        const std::vector<TableColumn>& columns = window.model().columns();
        const QStringList headings = LedgerHeadings(columns);
        QCOMPARE(window.model().columnCount(), headings.size());
        const QStringList totals = LedgerTotalsTexts(window.totals(), columns);
        const int impurity = headings.indexOf(QStringLiteral("杂质扣量(公斤)"));
        QVERIFY(impurity > 0);
        QCOMPARE(totals[impurity], QStringLiteral("182"));  // 217 - 35, the voided lot left out
        QCOMPARE(totals[ColumnIndex(kTimeColumn)], QStringLiteral("4 批（另有作废 1 批）"));
        // 43 + 532 + 280 + 43
        QCOMPARE(totals[ColumnIndex(FieldColumn(ledger::LotField::Deduction))],
                 QStringLiteral("898"));
        QCOMPARE(totals[ColumnIndex(FieldColumn(ledger::LotField::Payment))],
                 QStringLiteral("117,375.62"));
        QCOMPARE(window.totals().impurityLotCount, 2);
        const QString line = window.findChild<QLabel*>(QStringLiteral("合计"))->text();
        QVERIFY2(line.contains(QStringLiteral("杂质扣量(公斤) 182")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("扣量合计(公斤) 898")), qPrintable(line));
        // An old lot's rule cells on screen: empty.
        QCOMPARE(window.model().index(0, impurity).data().toString(), QString());
        QCOMPARE(window.model().index(1, impurity).data().toString(), QStringLiteral("217"));

        const QString path = folder_->filePath(QStringLiteral("台账.xlsx"));
        ExportEnvironment environment;
        environment.chooseSavePath = [&path](const QString&) { return std::optional(path); };
        SeenMessageBox done;
        guard_->expectMessageBox(&done);
        window.exportLedger(environment);
        QCOMPARE(done.caption, QStringLiteral("转换完成"));
        QString error;
        const QJsonObject book = ReadWorkbook(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(book.value(QStringLiteral("max_row")).toInt(), 7);
        QCOMPARE(book.value(QStringLiteral("max_column")).toInt(), headings.size());
        const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
        const auto cell = [&cells](int column, int row) {
            const QString name = QString(QChar(u'A' + column)) + QString::number(row);
            return cells.value(name).toObject();
        };
        for (int c = 0; c < headings.size(); ++c)
            QCOMPARE(cell(c, 1).value(QStringLiteral("value")).toString(), headings[c]);
        // Row 2: the old lot, nothing under the new columns; rows 3 and 4 the rule lots.
        for (int c = kEveryListsColumns; c < headings.size(); ++c)
            QVERIFY2(cell(c, 2).isEmpty(), qPrintable(headings[c]));
        QCOMPARE(cell(impurity, 3).value(QStringLiteral("type")).toString(), QStringLiteral("n"));
        QCOMPARE(cell(impurity, 3).value(QStringLiteral("value")).toDouble(), 217.0);
        QCOMPARE(cell(impurity, 4).value(QStringLiteral("value")).toDouble(), -35.0);
        const int source = headings.indexOf(QStringLiteral("毛重来源"));
        QCOMPARE(cell(source, 3).value(QStringLiteral("value")).toString(), QStringLiteral("磅取"));
        const int rule = headings.indexOf(QStringLiteral("扣量规则"));
        QCOMPARE(cell(rule, 3).value(QStringLiteral("value")).toString(),
                 QStringLiteral("国家标准 2024"));
        QCOMPARE(cell(0, 7).value(QStringLiteral("value")).toString(), QStringLiteral("合计"));
        QCOMPARE(cell(impurity, 7).value(QStringLiteral("type")).toString(), QStringLiteral("n"));
        QCOMPARE(cell(impurity, 7).value(QStringLiteral("value")).toDouble(), 182.0);
        QCOMPARE(cell(ColumnIndex(FieldColumn(ledger::LotField::Payment)), 7)
                     .value(QStringLiteral("value"))
                     .toDouble(),
                 117375.62);
    }
};

QTEST_MAIN(RuleLotTest)
#include "rule_lot_test.moc"
