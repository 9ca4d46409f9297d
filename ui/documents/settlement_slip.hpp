// The settlement slip (粮食收购结算单) handed to the seller of a lot: its number, the time, the
// seller, the grain, the weights, the moisture deduction, the price and the amount in figures
// and in capital numerals, and lines for both signatures. Laid out for the paper chosen: A4 and
// A5 sheets, 9.5 × 5.5 inch continuous forms of dot-matrix printers, 80 mm receipt rolls. The
// slip owns its paper: it is printed on it whatever the print dialog chose, or not at all.
#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "ledger/lot_record.hpp"
#include "ui/printing/print_document.hpp"

namespace velmora {

// Continuous: forms 9.5 × 5.5 inches (241.3 × 139.7 mm), made on a half-inch hole pitch.
enum class SlipPaper { A4, A5, Continuous, Receipt80 };

inline constexpr SlipPaper kSlipPapers[] = {SlipPaper::A5, SlipPaper::A4, SlipPaper::Continuous,
                                            SlipPaper::Receipt80};

// The paper's name in the paper lists, and its size.
QString SlipPaperName(SlipPaper paper);
QPageSize SlipPageSize(SlipPaper paper);

// One line of the slip: a caption and its value ("毛重", "1000 公斤").
struct SlipField {
    QString caption;
    QString value;
};

// What the slip says, in the order it says it.
struct SlipContent {
    QString title;       // "粮食收购结算单", "（补打）" after it on a reprint
    QString number;      // "2026-000123"
    QString recordedAt;  // "2026-12-16 10:30:05"
    std::vector<SlipField> fields;
    QString amount;         // "27,142.50 元"
    QString amountInWords;  // "人民币 贰万柒仟壹佰肆拾贰元伍角整"
    bool voided = false;    // a reprint of a voided lot says so
};

SlipContent MakeSlipContent(const ledger::LotRecord& lot, bool reprint);

class SlipDocument final : public PrintDocument {
  public:
    // `paper`: the slip's own paper; `window`: the window the slip is printed from.
    SlipDocument(SlipContent content, SlipPaper paper, QWidget* window);

    std::unique_ptr<PageLayout> layOut(const PrintMargins& margins, QSizeF paperMm) const override;
    QWidget* window() const override { return window_; }
    QString jobName() const override;
    std::optional<QPageSize> fixedPageSize() const override;
    const SlipContent& content() const { return content_; }

  private:
    SlipContent content_;
    SlipPaper paper_;
    QWidget* window_;
};

// The slip through the print preview and the print step, on the paper chosen.
void PrintSettlementSlip(const ledger::LotRecord& lot, SlipPaper paper, bool reprint,
                         QWidget* window);

}  // namespace velmora
