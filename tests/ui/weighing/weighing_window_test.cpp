// The weighing window along the operator's path: two trucks weighed loaded, the first closed by
// its plate, its weights in the calculator, the lot calculated and recorded with the ticket's
// number and the weights' sources; the refusals; voiding; the weigh slip printed through the
// preview's print step to a PDF file and read back; the tickets on site shown again at start-up.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <deque>

#include "ledger/storage/ledger_file.hpp"
#include "tests/ui/ledger/calculator_ledger_fixture.hpp"
#include "tests/ui/printing/print_test_support.hpp"
#include "tests/ui/weighing/weighing_test_support.hpp"
#include "ui/documents/weigh_slip.hpp"
#include "ui/ledger/record_lot_dialog.hpp"
#include "ui/printing/print_preview_window.hpp"
#include "ui/station/station.hpp"
#include "ui/weighing/ticket_attachment.hpp"
#include "ui/weighing/weighing_window.hpp"

using namespace velmora;
using namespace velmora::test;

namespace {

QString Year() {
    return QString::number(QDate::currentDate().year());
}

// The indicator's frame of a weight, as the scale hands it on.
QByteArray Frame(const QString& kilograms) {
    return QByteArray("\x02+") + kilograms.rightJustified(6, u'0').toLatin1() + "0" + "1F\x03";
}

// A scale that gives the weights queued, each taken at a time of its own a few minutes before
// now (so that a weight typed after it comes later, whatever the time of day), then refuses.
struct FakeScale {
    std::deque<QString> weights;
    int asked = 0;
    WeightSource source() {
        return [this](WeighingKind, QString* why) -> std::optional<TakenWeight> {
            ++asked;
            if (weights.empty()) {
                *why = QStringLiteral("重量不稳定（动态），不能取重。");
                return std::nullopt;
            }
            const QString kilograms = weights.front();
            weights.pop_front();
            return TakenWeight{kilograms, WeightOrigin::Scale, Frame(kilograms),
                               QDateTime::currentDateTime().addSecs(60 * (asked - 10))};
        };
    }
};

// The gross weighing through the window's controls: the weight typed, or taken from the scale
// when `gross` is empty.
void OpenTicket(QWidget* window, const QString& plate, const QString& variety,
                const QString& gross) {
    Find<QLineEdit>(window, "车号编辑框")->setText(plate);
    Find<QLineEdit>(window, "售粮人编辑框")->setText(QStringLiteral("张三"));
    Find<QComboBox>(window, "品种组合框")->setEditText(variety);
    if (gross.isEmpty()) {
        Click(window, "取毛重");
    } else {
        QLineEdit* box = Find<QLineEdit>(window, "毛重编辑框");
        box->clear();
        QTest::keyClicks(box, gross);
    }
    Click(window, "开单");
}

std::vector<ledger::WeighTicket> TicketsOnSite(const QString& file) {
    auto store = ledger::LedgerFile::open(FileSystemPath(file));
    if (!store)
        return {};
    auto tickets = store->tickets().ticketsOnSite();
    return tickets ? tickets.value() : std::vector<ledger::WeighTicket>{};
}

std::optional<ledger::WeighTicket> Ticket(const QString& file, const QString& number) {
    auto store = ledger::LedgerFile::open(FileSystemPath(file));
    if (!store)
        return std::nullopt;
    auto ticket = store->tickets().ticketByNumber(number.toStdString());
    if (!ticket)
        return std::nullopt;
    return ticket.value();
}

// The print dialog answered with a PDF file at `target`.
std::function<void(QWidget*)> PrintToFile(const QString& target, bool* seen) {
    return [target, seen](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog != nullptr);
        *seen = true;
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        QVERIFY(printers != nullptr && printers->count() > 0);
        printers->setCurrentIndex(printers->count() - 1);
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file != nullptr);
        file->setText(target);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
}

std::function<void(QWidget*)> PrintFromPreview() {
    return [](QWidget* modal) {
        auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
        QVERIFY(preview != nullptr);
        QCOMPARE(preview->pageCount(), 1);
        preview->button(QStringLiteral("打印"))->click();
    };
}

}  // namespace

class WeighingWindowTest : public QObject, public CalculatorLedgerFixture {
    Q_OBJECT

    // The offscreen platform leaves no window active after a dialog closes, where a desktop
    // activates its owner again: the calculator's keys need it active.
    void backToCalculator() {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    void init() { QVERIFY(openWithOwnLedger()); }
    void cleanup() {
        const QString problems = closeAndRemoveLedger();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Two trucks weighed loaded, the first closed by its plate with the tare from the scale:
    // the calculator gets its weights and variety, and the lot recorded from them carries the
    // ticket; the second truck stays on site.
    void twoTrucksTheFirstClosedByPlateAndRecorded() {
        FakeScale scale;
        scale.weights = {QStringLiteral("36540"), QStringLiteral("14200")};
        station_->setWeightSource(scale.source());
        choose(combo("品种组合框"), QStringLiteral("玉米"));
        int listed = -1;
        QString grossShown;
        guard_->expect([&](QWidget* modal) {
            auto* window = qobject_cast<WeighingWindow*>(modal);
            QVERIFY(window != nullptr);
            Find<QCheckBox>(window, "打印磅单")->setChecked(false);
            OpenTicket(window, QStringLiteral("吉a 12345"), QStringLiteral("大豆"), {});
            OpenTicket(window, QStringLiteral("吉B77777"), QStringLiteral("玉米"),
                       QStringLiteral("28000"));
            auto* list = Find<QTableWidget>(window, "在场磅单列表");
            listed = list->rowCount();
            grossShown = list->item(0, 5)->text();
            Find<QLineEdit>(window, "回皮编辑框")->setText(QStringLiteral("吉A12345"));
            Click(window, "取皮重");
            QCOMPARE(Find<QLabel>(window, "皮重来源标签")->text().left(2), QStringLiteral("磅取"));
            Click(window, "结单");
        });
        QTest::mouseClick(button("按钮_过磅"), Qt::LeftButton);
        backToCalculator();
        QCOMPARE(listed, 2);
        QVERIFY2(grossShown.startsWith(QStringLiteral("磅取 ")), qPrintable(grossShown));
        QCOMPARE(edit("毛重编辑框")->text(), QStringLiteral("36540"));
        QCOMPARE(edit("皮重编辑框")->text(), QStringLiteral("14200"));
        QCOMPARE(combo("品种组合框")->currentText(), QStringLiteral("大豆"));

        Enter(edit("自然水分编辑框"), QStringLiteral("18.5"));
        calculate();
        QVERIFY(!label("粮食价款标签")->text().isEmpty());
        guard_->expect([](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->findChild<QCheckBox*>(QStringLiteral("打印结算单"))->setChecked(false);
            dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
        });
        QTest::keyClick(window_.get(), Qt::Key_F8);

        const std::string day =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const std::vector<ledger::LotRecord> lots =
            LotsRecorded(ledgerFile(), day + " 00:00:00", day + " 23:59:59");
        QCOMPARE(lots.size(), std::size_t{1});
        QCOMPARE(lots[0].gross, std::string("36540"));
        QCOMPARE(lots[0].tare, std::string("14200"));
        QCOMPARE(lots[0].variety, std::string("大豆"));

        const QString first = QStringLiteral("B%1-000001").arg(Year());
        const std::optional<ledger::WeighTicket> ticket = Ticket(ledgerFile(), first);
        QVERIFY(ticket);
        QCOMPARE(ticket->state, ledger::TicketState::Finished);
        QCOMPARE(ticket->plate, std::string("吉A12345"));
        QCOMPARE(ticket->gross.origin, std::string("scale"));
        QCOMPARE(ticket->gross.rawFrame,
                 Frame(QStringLiteral("36540")).toHex(' ').toUpper().toStdString());
        QCOMPARE(ticket->tare->origin, std::string("scale"));
        QCOMPARE(ticket->lotNumber, lots[0].number);
        const std::vector<ledger::WeighTicket> onSite = TicketsOnSite(ledgerFile());
        QCOMPARE(onSite.size(), std::size_t{1});
        QCOMPARE(onSite[0].plate, std::string("吉B77777"));
        QCOMPARE(onSite[0].gross.origin, std::string("typed"));

        QCOMPARE(lots[0].ticketNumber, first.toStdString());
        QCOMPARE(lots[0].grossSource, std::string("scale"));
        QCOMPARE(lots[0].tareSource, std::string("scale"));
    }

    // A weight changed in the calculator after the ticket filled it is no longer the ticket's.
    void aChangedWeightLeavesTheTicketOff() {
        guard_->expect([](QWidget* modal) {
            auto* window = qobject_cast<WeighingWindow*>(modal);
            QVERIFY(window != nullptr);
            Find<QCheckBox>(window, "打印磅单")->setChecked(false);
            // No scale: the buttons that take a weight are not offered.
            QVERIFY(!Find<QPushButton>(window, "取毛重")->isVisible());
            OpenTicket(window, QStringLiteral("吉A1"), QStringLiteral("玉米"),
                       QStringLiteral("1000"));
            Find<QLineEdit>(window, "回皮编辑框")->setText(QStringLiteral("吉A1"));
            QTest::keyClicks(Find<QLineEdit>(window, "皮重编辑框"), QStringLiteral("50"));
            Click(window, "结单");
        });
        QTest::keyClick(window_.get(), Qt::Key_F7);
        backToCalculator();
        QCOMPARE(edit("皮重编辑框")->text(), QStringLiteral("50"));
        enterLot(QStringLiteral("18.5"), QStringLiteral("1000"), QStringLiteral("60"));
        calculate();
        guard_->expect([](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->findChild<QCheckBox*>(QStringLiteral("打印结算单"))->setChecked(false);
            dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
        });
        QTest::keyClick(window_.get(), Qt::Key_F8);
        const std::optional<ledger::WeighTicket> ticket =
            Ticket(ledgerFile(), QStringLiteral("B%1-000001").arg(Year()));
        QVERIFY(ticket);
        QCOMPARE(ticket->state, ledger::TicketState::Finished);
        QCOMPARE(ticket->lotNumber, std::string());
    }

    // Refusals are told and change nothing: the ticket stays on site, the window open.
    void refusedClosings_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tare");
        QTest::addColumn<QString>("words");
        QTest::newRow("tare equal to gross")
            << QStringLiteral("吉A12345") << QStringLiteral("36540")
            << QStringLiteral("皮重 36540 公斤不小于毛重 36540 公斤");
        QTest::newRow("tare above gross") << QStringLiteral("吉A12345") << QStringLiteral("40000")
                                          << QStringLiteral("不小于毛重");
        QTest::newRow("no ticket for the plate")
            << QStringLiteral("吉Z9") << QStringLiteral("14200")
            << QStringLiteral("没有车号或磅单号为“吉Z9”的在场磅单");
        QTest::newRow("no tare") << QStringLiteral("吉A12345") << QString()
                                 << QStringLiteral("不是大于零的公斤数");
    }
    void refusedClosings() {
        QFETCH(QString, key);
        QFETCH(QString, tare);
        QFETCH(QString, words);
        LedgerSession ledger(ledgerFile());
        WeighingWindow window(ledger, {QStringLiteral("玉米")}, {});
        window.show();
        Find<QCheckBox>(&window, "打印磅单")->setChecked(false);
        OpenTicket(&window, QStringLiteral("吉A12345"), QStringLiteral("玉米"),
                   QStringLiteral("36540"));
        Find<QLineEdit>(&window, "回皮编辑框")->setText(key);
        QTest::keyClicks(Find<QLineEdit>(&window, "皮重编辑框"), tare);
        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        Click(&window, "结单");
        QCOMPARE(seen.caption, QStringLiteral("过磅"));
        QVERIFY2(seen.text.contains(words), qPrintable(seen.text));
        QVERIFY(window.isVisible());
        QVERIFY(!window.finishedTicket());
        QCOMPARE(Find<QTableWidget>(&window, "在场磅单列表")->rowCount(), 1);
        QCOMPARE(TicketsOnSite(ledgerFile()).size(), std::size_t{1});
    }

    // A moving weight is refused with the scale's reason, and nothing is filled in.
    void aWeightTheScaleRefuses() {
        FakeScale scale;  // nothing to give
        LedgerSession ledger(ledgerFile());
        WeighingWindow window(ledger, {}, scale.source());
        window.show();
        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        Click(&window, "取毛重");
        QVERIFY2(seen.text.contains(QStringLiteral("动态")), qPrintable(seen.text));
        QCOMPARE(Find<QLineEdit>(&window, "毛重编辑框")->text(), QString());
        QCOMPARE(Find<QLabel>(&window, "毛重来源标签")->text(), QStringLiteral("手输"));
    }

    // A second ticket for a plate on site is refused; the stored tare closes a ticket and the
    // ticket says so; voiding asks for the reason.
    void storedTareAndVoiding() {
        LedgerSession ledger(ledgerFile());
        WeighingWindow window(ledger, {}, {});
        window.show();
        Find<QCheckBox>(&window, "打印磅单")->setChecked(false);
        OpenTicket(&window, QStringLiteral("吉A1"), QStringLiteral("玉米"),
                   QStringLiteral("30000"));
        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        OpenTicket(&window, QStringLiteral("吉a1"), QStringLiteral("玉米"),
                   QStringLiteral("31000"));
        QVERIFY2(seen.text.contains(QStringLiteral("已有在场磅单")), qPrintable(seen.text));

        // Voided with a reason, through the list and the reason's dialog.
        auto* list = Find<QTableWidget>(&window, "在场磅单列表");
        list->selectRow(0);
        QCOMPARE(Find<QLineEdit>(&window, "回皮编辑框")->text(),
                 QStringLiteral("B%1-000001").arg(Year()));
        guard_->expect([](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->setTextValue(QStringLiteral("车号输错"));
            dialog->accept();
        });
        Click(&window, "作废磅单");
        QCOMPARE(list->rowCount(), 0);
        const auto voided = Ticket(ledgerFile(), QStringLiteral("B%1-000001").arg(Year()));
        QVERIFY(voided);
        QCOMPARE(voided->state, ledger::TicketState::Voided);
        QCOMPARE(voided->voidReason, std::string("车号输错"));

        // The next truck's tare is stored at its closing, and used for its next visit.
        OpenTicket(&window, QStringLiteral("吉A1"), QStringLiteral("玉米"),
                   QStringLiteral("31000"));
        Find<QLineEdit>(&window, "回皮编辑框")->setText(QStringLiteral("吉A1"));
        QTest::keyClicks(Find<QLineEdit>(&window, "皮重编辑框"), QStringLiteral("14100"));
        Find<QCheckBox>(&window, "存为本车皮重")->setChecked(true);
        Click(&window, "结单");
        QVERIFY(window.finishedTicket());

        WeighingWindow next(ledger, {}, {});
        next.show();
        Find<QCheckBox>(&next, "打印磅单")->setChecked(false);
        OpenTicket(&next, QStringLiteral("吉A1"), QStringLiteral("玉米"), QStringLiteral("32000"));
        Find<QLineEdit>(&next, "回皮编辑框")->setText(QStringLiteral("吉A1"));
        Click(&next, "用存皮");
        QCOMPARE(Find<QLineEdit>(&next, "皮重编辑框")->text(), QStringLiteral("14100"));
        QVERIFY(Find<QLabel>(&next, "皮重来源标签")->text().startsWith(QStringLiteral("存皮")));
        Click(&next, "结单");
        QVERIFY(next.finishedTicket());
        QCOMPARE(next.finishedTicket()->tare->kilograms, std::string("14100"));
        QVERIFY(!next.finishedTicket()->storedTareDate.empty());
    }

    // The weigh slip at each weighing, through the preview's print step into a PDF file: where
    // each weight came from, and the net weight once both are done.
    void weighSlipsPrintedThroughThePreview() {
#ifdef Q_OS_WIN
        QSKIP("on Windows QPrintDialog opens the system's own print dialog, not a Qt widget");
#endif
        FakeScale scale;
        scale.weights = {QStringLiteral("36540")};
        LedgerSession ledger(ledgerFile());
        WeighingWindow window(ledger, {QStringLiteral("玉米")}, scale.source());
        window.show();
        QTemporaryDir folder;
        const QString grossSlip = folder.filePath(QStringLiteral("磅单-毛重.pdf"));
        const QString finishedSlip = folder.filePath(QStringLiteral("磅单.pdf"));
        bool dialogSeen = false;
        guard_->expect(PrintFromPreview());
        guard_->expect(PrintToFile(grossSlip, &dialogSeen));
        OpenTicket(&window, QStringLiteral("吉A12345"), QStringLiteral("玉米"), {});
        QVERIFY(dialogSeen);
        QVERIFY2(QFile::exists(grossSlip), qPrintable(grossSlip));
        QStringList pages = test::PdfPageTexts(grossSlip);
        QCOMPARE(pages.size(), 1);
        const QString number = QStringLiteral("B%1-000001").arg(Year());
        for (const QString& expected :
             {QStringLiteral("磅单（毛重）"), number, QStringLiteral("在场"),
              QStringLiteral("吉A12345"), QStringLiteral("36540 公斤"), QStringLiteral("磅取"),
              QStringLiteral("02 2B 30 33 36 35 34 30"), QStringLiteral("（待回皮）")})
            QVERIFY2(pages[0].contains(expected), qPrintable(expected + u'\n' + pages[0]));
        test::KeepSample(grossSlip, QStringLiteral("weigh-slip-gross.pdf"));

        dialogSeen = false;
        guard_->expect(PrintFromPreview());
        guard_->expect(PrintToFile(finishedSlip, &dialogSeen));
        Find<QLineEdit>(&window, "回皮编辑框")->setText(number);
        QTest::keyClicks(Find<QLineEdit>(&window, "皮重编辑框"), QStringLiteral("14200"));
        Click(&window, "结单");
        QVERIFY(dialogSeen);
        pages = test::PdfPageTexts(finishedSlip);
        QCOMPARE(pages.size(), 1);
        for (const QString& expected :
             {QStringLiteral("已完成"), QStringLiteral("14200 公斤"), QStringLiteral("手输"),
              QStringLiteral("磅取"), QStringLiteral("22340 公斤")})
            QVERIFY2(pages[0].contains(expected), qPrintable(expected + u'\n' + pages[0]));
        QVERIFY(!pages[0].contains(QStringLiteral("待回皮")));
        // On the slip's own paper.
        const QString paper = test::PdfInfoField(finishedSlip, QStringLiteral("Page size"));
        QVERIFY2(paper.endsWith(QStringLiteral("(A5)")), qPrintable(paper));
        test::KeepSample(finishedSlip, QStringLiteral("weigh-slip.pdf"));
    }

    // At start-up the trucks still on site (a crash between their weighings included) are
    // listed in the weighing window with a notice; none: no window.
    void ticketsOnSiteShownAtStartUp() {
        window_->tickets().showTicketsOnSiteAtStart();  // no ledger file yet: nothing opens
        QVERIFY(!QFile::exists(ledgerFile()));
        {
            auto store = ledger::LedgerFile::open(FileSystemPath(ledgerFile()));
            QVERIFY(store);
            QVERIFY(store->tickets().openTicket(
                {"吉A12345", "", "玉米",
                 ledger::Weighing{"36540", "typed", "", "2026-12-16 08:10:00"}}));
        }
        int listed = -1;
        QString notice;
        guard_->expect([&](QWidget* modal) {
            auto* window = qobject_cast<WeighingWindow*>(modal);
            QVERIFY(window != nullptr);
            listed = Find<QTableWidget>(window, "在场磅单列表")->rowCount();
            notice = Find<QLabel>(window, "提示标签")->text();
            Click(window, "关闭");
        });
        window_->tickets().showTicketsOnSiteAtStart();
        QCOMPARE(listed, 1);
        QVERIFY2(notice.contains(QStringLiteral("1 辆车已过毛重")), qPrintable(notice));
    }
};

QTEST_MAIN(WeighingWindowTest)
#include "weighing_window_test.moc"
