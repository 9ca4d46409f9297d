// A weight box holds a weight taken from the scale, or handed on from a weigh ticket, with its
// source until its text changes in any other way: typed over, pasted over, deleted or cleared.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include "ledger/lot_record.hpp"
#include "ui/station/weight_field.hpp"

using namespace velmora;

namespace {

// The raw bytes are the same whatever `kilograms` is; the tests here look at the text and the
// origin, not at the reading behind them.
TakenWeight FromScale(const QString& kilograms) {
    return TakenWeight{kilograms, WeightOrigin::Scale, QByteArray("ww000365.40kg"),
                       QDateTime::currentDateTime()};
}

// A typed weight has no raw reading and no time of weighing, so both stay empty.
TakenWeight Typed(const QString& kilograms) {
    return TakenWeight{kilograms, WeightOrigin::Typed, {}, {}};
}

// What the operator does to the box after the weight was held.
enum class Act { Nothing, TypeDigit, Backspace, PasteOver, PasteSame, Clear, SetSameText };

}  // namespace

// Each test puts a WeightField over a plain QLineEdit and acts on the edit, as the operator would,
// then asks the field what it still holds.
class WeightFieldTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Each row gives one act, the text it leaves in the box, the source reported for it and
    // whether the weight is still held.
    void editsMakeTheWeightTyped_data() {
        QTest::addColumn<int>("act");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("source");  // with a scale attached
        QTest::addColumn<bool>("held");
        QTest::newRow("untouched") << int(Act::Nothing) << "36540"
                                   << "scale" << true;
        QTest::newRow("a digit typed") << int(Act::TypeDigit) << "365401"
                                       << "typed" << false;
        QTest::newRow("a digit deleted") << int(Act::Backspace) << "3654"
                                         << "typed" << false;
        QTest::newRow("pasted over") << int(Act::PasteOver) << "30,000"
                                     << "typed" << false;
        // Pasting over the weight is the operator's edit, even with the very same digits.
        QTest::newRow("the same pasted") << int(Act::PasteSame) << "36540"
                                         << "typed" << false;
        // An empty box has no source at all, not "typed", even with a scale attached.
        QTest::newRow("cleared") << int(Act::Clear) << ""
                                 << "" << false;
        // QLineEdit sends no textChanged when setText() is given the text it already has, so the
        // weight stays held. The row above ends with the same text and lets go, so comparing the
        // final text alone could not tell the two apart.
        QTest::newRow("set to its own text") << int(Act::SetSameText) << "36540"
                                             << "scale" << true;
    }
    void editsMakeTheWeightTyped() {
        QFETCH(int, act);
        QFETCH(QString, text);
        QFETCH(QString, source);
        QFETCH(bool, held);
        QLineEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        WeightField field(&edit);
        int changes = 0;
        // Set before hold(), so that holding the weight counts as the first change.
        field.setOnChange([&changes] { ++changes; });
        // Holding also writes the weight into the box, as the next check shows.
        field.hold(FromScale(QStringLiteral("36540")));
        QCOMPARE(edit.text(), QStringLiteral("36540"));
        QCOMPARE(changes, 1);
        edit.setFocus();
        // The cursor goes to the end with nothing selected, so a typed 1 makes 365401 and a
        // backspace makes 3654; with the text selected, either key would replace all of it.
        edit.end(false);
        switch (static_cast<Act>(act)) {
            case Act::Nothing:
                break;
            case Act::TypeDigit:
                QTest::keyClick(&edit, Qt::Key_1);
                break;
            case Act::Backspace:
                QTest::keyClick(&edit, Qt::Key_Backspace);
                break;
            case Act::PasteOver:
                QApplication::clipboard()->setText(QStringLiteral("30,000"));
                // With everything selected the paste replaces the weight; at the cursor it would
                // be added to the end, as "3654030,000".
                edit.selectAll();
                QTest::keySequence(&edit, QKeySequence::Paste);
                break;
            case Act::PasteSame:
                QApplication::clipboard()->setText(QStringLiteral("36540"));
                edit.selectAll();
                QTest::keySequence(&edit, QKeySequence::Paste);
                break;
            case Act::Clear:
                // A change made by the program counts like one made at the keyboard: the weight is
                // let go.
                edit.clear();
                break;
            case Act::SetSameText:
                edit.setText(QStringLiteral("36540"));
                break;
        }
        QCOMPARE(edit.text(), text);
        // The argument says whether a scale is attached; it is true here, so a weight that was let
        // go reports "typed" instead of nothing.
        QCOMPARE(QString::fromStdString(field.sourceKey(true)), source);
        QCOMPARE(field.held().has_value(), held);
        // One call comes from hold() and one more from letting go. Replacing the whole text by a
        // paste must still count as a single change.
        QCOMPARE(changes, held ? 1 : 2);  // told once when let go
    }

    // Without a scale a typed weight has no source, as before the weighbridge; a weight held
    // keeps its own.
    void typedCountsOnlyWithAScale() {
        QLineEdit edit;
        WeightField field(&edit);
        edit.setText(QStringLiteral("950"));
        // Nothing was ever held here, so the answer depends on the argument alone: "typed" with a
        // scale, empty without one.
        QCOMPARE(field.sourceKey(true), std::string("typed"));
        QCOMPARE(field.sourceKey(false), std::string());
        // Same digits and same origin as the text set above, yet now the source is reported
        // without a scale, because the weight is held.
        field.hold(Typed(QStringLiteral("950")), "B2026-000001");
        QCOMPARE(field.sourceKey(false), std::string("typed"));
        // Holding again replaces the earlier weight together with its source; the field need not
        // be cleared first.
        field.hold(FromScale(QStringLiteral("36540")), "B2026-000001");
        QCOMPARE(field.sourceKey(false), std::string("scale"));
    }

    // The lot carries the ticket's number and its weights' sources while both boxes hold the
    // ticket's weights; an edit of either lets the ticket go.
    void theTicketWhileBothBoxesHoldIt_data() {
        // The rows cross two conditions, a scale attached or not and the tare edited or not, since
        // the lot's sources depend on both.
        QTest::addColumn<bool>("scaleAttached");
        QTest::addColumn<bool>("editTare");
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("grossSource");
        QTest::addColumn<QString>("tareSource");
        QTest::newRow("no scale, both held") << false << false << "B2026-000007"
                                             << "scale"
                                             << "typed";
        // The gross box was not touched and still holds its weight, but with the ticket gone and
        // no scale attached the lot records no source for either weight.
        QTest::newRow("no scale, tare edited") << false << true << ""
                                               << ""
                                               << "";
        QTest::newRow("scale, both held") << true << false << "B2026-000007"
                                          << "scale"
                                          << "typed";
        // With a scale attached the lot loses just the ticket number: the untouched gross keeps
        // "scale" and the edited tare counts as "typed".
        QTest::newRow("scale, tare edited") << true << true << ""
                                            << "scale"
                                            << "typed";
    }
    void theTicketWhileBothBoxesHoldIt() {
        QFETCH(bool, scaleAttached);
        QFETCH(bool, editTare);
        QFETCH(QString, ticket);
        QFETCH(QString, grossSource);
        QFETCH(QString, tareSource);
        QLineEdit grossEdit;
        QLineEdit tareEdit;
        WeightField gross(&grossEdit);
        WeightField tare(&tareEdit);
        // Both weights carry the same ticket number but different origins, so sources swapped
        // between gross and tare would show.
        gross.hold(FromScale(QStringLiteral("36540")), "B2026-000007");
        tare.hold(Typed(QStringLiteral("12380")), "B2026-000007");
        // One more digit is enough to let the tare go, and with it the ticket, which needs both
        // boxes.
        if (editTare)
            QTest::keyClick(&tareEdit, Qt::Key_0);
        ledger::LotEntry lot;
        // Reads both fields together, because the ticket number belongs to the pair and not to
        // either box.
        FillWeightSources(lot, gross, tare, scaleAttached);
        QCOMPARE(QString::fromStdString(lot.ticketNumber), ticket);
        QCOMPARE(QString::fromStdString(lot.grossSource), grossSource);
        QCOMPARE(QString::fromStdString(lot.tareSource), tareSource);
    }

    // Two tickets' weights in the two boxes are no ticket's lot.
    void weightsOfTwoTicketsAreNoTicket() {
        QLineEdit grossEdit;
        QLineEdit tareEdit;
        WeightField gross(&grossEdit);
        WeightField tare(&tareEdit);
        gross.hold(Typed(QStringLiteral("36540")), "B2026-000007");
        tare.hold(Typed(QStringLiteral("12380")), "B2026-000008");
        // Both boxes hold a ticket's weight, but the numbers differ, so the pair has none; an
        // empty string stands for no ticket.
        QCOMPARE(HeldTicket(gross, tare), std::string());
        // Holding the tare again under the gross's number replaces the old one, and the two boxes
        // agree at once.
        tare.hold(Typed(QStringLiteral("12380")), "B2026-000007");
        QCOMPARE(HeldTicket(gross, tare), std::string("B2026-000007"));
    }
};

// With Qt Widgets in use this main creates a QApplication, which the line edits and the clipboard
// need.
QTEST_MAIN(WeightFieldTest)
#include "weight_field_test.moc"
