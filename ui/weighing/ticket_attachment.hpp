// The calculator's side of the weighbridge's tickets: the "过磅" button and key (F7) that open
// the weighing window, the closed ticket's weights put into 毛重编辑框 and 皮重编辑框 (and its
// variety into 品种组合框 when the list holds it), the ticket's number and the weights' sources
// carried with the lot while the calculator still shows the ticket's weights, the recorded lot's
// number noted on the ticket, and the tickets on site shown again at start-up.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "ledger/lot_record.hpp"
#include "ui/weighing/weighing_window.hpp"

class QComboBox;
class QLineEdit;
class QWidget;

namespace velmora {

// The finished ticket whose weights the calculator shows.
struct AttachedTicket {
    std::string number;  // "B2026-000123"
    std::string gross;   // the weights as the boxes were given them
    std::string tare;
    std::string grossSource;  // "scale" or "typed"
    std::string tareSource;
};

// The calculator's controls the ticket fills.
struct WeightBoxes {
    QLineEdit* gross;
    QLineEdit* tare;
    QComboBox* variety;
};

// Adds "过磅 F7" to the calculator (reached by the mouse and F7, never by Tab); `onClicked`
// runs on either.
void AddWeighingButton(QWidget* calculator, std::function<void()> onClicked);

// The weighing window on the tickets of `ledgerFile`, owned by `calculator`; `notice` above its
// list when given. A ticket closed there fills the boxes and is returned.
std::optional<AttachedTicket> WeighTruck(QWidget* calculator, const QString& ledgerFile,
                                         const WeightSource& source, const WeightBoxes& boxes,
                                         const QString& notice = {});

// Marks the lot with the ticket when it shows the ticket's gross and tare: its number and the
// weights' sources. A lot whose weights were changed since is left as it is.
void MarkTicketWeights(ledger::LotEntry& lot, const std::optional<AttachedTicket>& ticket);

// After the lot is recorded: its number noted on the ticket (a failure told in a "过磅" box).
void NoteTicketLot(const QString& ledgerFile, const AttachedTicket& ticket,
                   const std::string& lotNumber);

// The number of tickets on site in `ledgerFile`, read without changing it; 0 when it cannot be
// read.
std::size_t TicketsOnSiteAtStart(const QString& ledgerFile);

// The notice the weighing window shows when it opens at start-up on `count` trucks on site.
QString StartUpNotice(std::size_t count);

}  // namespace velmora
