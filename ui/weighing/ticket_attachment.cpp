/*
 * Opens the weighing window from the calculator and carries a closed ticket back into the
 * calculator's boxes. The button, F7 and the start-up check all lead to weighTruck(), which blocks
 * until the window is left and then reads its finished ticket. The same ticket number goes into
 * both weight fields, which marks their weights as coming from a ticket and not straight from the
 * scale.
 */
#include "ui/weighing/ticket_attachment.hpp"

#include <QComboBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include "ui/platform/gbk.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/station/station.hpp"
#include "ui/station/weight_field.hpp"
#include "ui/weighing/weighing_window.hpp"

namespace velmora {
namespace {

// The ticket stores the origin as a text key, and a key other than the scale's counts as typed.
// The raw frame and the time are not copied.
TakenWeight TicketWeight(const ledger::Weighing& weighing) {
    TakenWeight weight;
    weight.kilograms = FromUtf8(weighing.kilograms);
    weight.origin = weighing.origin == OriginKey(WeightOrigin::Scale) ? WeightOrigin::Scale
                                                                      : WeightOrigin::Typed;
    return weight;
}

}  // namespace

TicketAttachment::TicketAttachment(QWidget* calculator, Station& station, WeightBoxes boxes)
    : QObject(calculator), calculator_(calculator), station_(station), boxes_(boxes) {
    // Between the heading and the logo.
    auto* button = new QPushButton(QStringLiteral("过磅 F7"), calculator);
    button->setObjectName(QStringLiteral("按钮_过磅"));
    button->setAccessibleName(QStringLiteral("过磅"));
    button->setGeometry(QRect(290, 14, 100, 22));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { weighTruck(); });
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F7), calculator);
    // Going through the button's click() gives key and mouse one path, and a disabled button would
    // silence F7 too.
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
}

void TicketAttachment::weighTruck(const QString& notice) {
    QStringList varieties;
    for (int i = 0; i < boxes_.variety->count(); ++i)
        varieties << boxes_.variety->itemText(i);
    // Owned by the calculator without being its child, as the ledger's windows.
    WeighingWindow window(station_.ledger(), varieties, station_.weightSource());
    SetOwnerWindow(&window, calculator_);
    window.setNotice(notice);
    window.exec();
    const std::optional<ledger::WeighTicket>& finished = window.finishedTicket();
    // A window left without closing a ticket has nothing to hand over, and the boxes keep what
    // they had.
    if (!finished || !finished->tare)
        return;
    boxes_.gross->hold(TicketWeight(finished->gross), finished->number);
    boxes_.tare->hold(TicketWeight(*finished->tare), finished->number);
    const int variety = boxes_.variety->findText(FromUtf8(finished->variety));
    // A variety missing from the list leaves the calculator's choice as it was.
    if (variety >= 0)
        boxes_.variety->setCurrentIndex(variety);
}

void TicketAttachment::showTicketsOnSiteAtStart() {
    // A ledger that cannot be read shows nothing here; its first use says why.
    const auto onSite = station_.ledger().ticketsOnSiteAtStart();
    // With no truck on site the start is not held up by a modal window.
    if (onSite && onSite.value() != 0)
        weighTruck(StartUpNotice(onSite.value()));
}

QString StartUpNotice(std::size_t count) {
    return QStringLiteral(
               "上次关闭程序时有 %1 辆车已过毛重、尚未回皮，磅单仍在场，列在下面。"
               "回皮时按车号或磅单号结单；不再回皮的磅单请选中后作废。")
        .arg(count);
}

}  // namespace velmora
