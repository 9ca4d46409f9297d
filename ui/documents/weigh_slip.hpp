// The weigh slip (磅单) printed at each weighing of a truck: the ticket's number and state, the
// plate, seller and variety, each weight with where it came from (磅取 and the time it was
// taken from the scale with the indicator's frame, 手输 typed, 存皮 a stored tare and its
// date), and the net weight once both weighings are done. On A5 paper, which the slip owns, through
// the same preview and print step as the settlement slip.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "ledger/weigh_ticket.hpp"
#include "ui/printing/print_document.hpp"

namespace velmora {

struct WeighSlipLine {
    QString caption;
    QString value;
};

struct WeighSlipContent {
    QString title;   // "磅单（毛重）" at the gross weighing, "磅单" once finished
    QString number;  // "B2026-000123"
    QString state;   // "在场", "已完成", "已作废"
    std::vector<WeighSlipLine> lines;
};

// Where a weighing came from, as the slip says it: "磅取 2026-12-16 08:10:00" or "手输".
QString WeighingSourceText(const ledger::Weighing& weighing);

WeighSlipContent MakeWeighSlipContent(const ledger::WeighTicket& ticket);

class WeighSlipDocument final : public PrintDocument {
  public:
    WeighSlipDocument(WeighSlipContent content, QWidget* window);

    std::unique_ptr<PageLayout> layOut(const PrintMargins& margins, QSizeF paperMm) const override;
    QWidget* window() const override { return window_; }
    QString jobName() const override;
    std::optional<QPageSize> fixedPageSize() const override;
    const WeighSlipContent& content() const { return content_; }

  private:
    WeighSlipContent content_;
    QWidget* window_;
};

// The slip of `ticket` through the print preview and the print step.
void PrintWeighSlip(const ledger::WeighTicket& ticket, QWidget* window);

}  // namespace velmora
