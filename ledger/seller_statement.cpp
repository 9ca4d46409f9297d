// The seller's statement.
#include "ledger/seller_statement.hpp"

#include <utility>

#include "ledger/lot_fields.hpp"

namespace velmora::ledger {
namespace {

// Builds one seller's statement in two stages. MakeSellerStatement sorts the seller's lots into
// counted and voided ones, adds up the counted ones and words the payment total;
// SellerStatementRows then turns that result into rows of text without doing sums of its own.
// Every row has kStatementColumns cells, so rows other than the heading start from a full set of
// empty cells and fill in just the columns they use. One table of figure columns serves both lot
// rows and the total row, which keeps each sum under the figures it adds.
std::vector<std::string> Cells() {
    return std::vector<std::string>(kStatementColumns);
}

// The columns of the weights and of the amount, with the figure each adds.
struct FigureColumn {
    // The cell's index in a statement row, counted from 0.
    std::size_t column;
    LotField field;
    ReportFigure figure;
};
// The indices must match the order of the heading's cells. Column 9, the price, is left out
// because prices are not added up.
constexpr std::array<FigureColumn, 6> kFigureColumns = {{
    {4, LotField::Gross, ReportFigure::Gross},
    {5, LotField::Tare, ReportFigure::Tare},
    {6, LotField::NetBefore, ReportFigure::NetBefore},
    {7, LotField::Deduction, ReportFigure::Deduction},
    {8, LotField::NetAfter, ReportFigure::NetAfter},
    {10, LotField::Payment, ReportFigure::Payment},
}};

}  // namespace

// Returns a reference into the lot, so the lot must outlive its use.
const std::string& StatementPrice(const LotEntry& lot) {
    return lot.priceUsed.empty() ? lot.standardPrice : lot.priceUsed;
}

SellerStatement MakeSellerStatement(std::string_view seller, std::span<const LotRecord> lots) {
    SellerStatement statement;
    statement.seller = std::string(seller);
    for (const LotRecord& lot : lots) {
        // Whole-text comparison: a name that differs by one space is another seller.
        if (lot.seller != seller)
            continue;
        // Tested before any adding, so a voided lot reaches neither the counted lots nor the sums.
        if (lot.state == LotState::Voided) {
            statement.voided.push_back(lot);
            continue;
        }
        statement.lots.push_back(lot);
        // The lot is already listed by now; when its figures cannot be added it stays on the
        // statement and its number is noted as well.
        if (!AddToReportSums(statement.totals, lot))
            statement.faultyLots.push_back(lot.number);
    }
    // The amount is put into words only when the payment sum is complete. Otherwise a fault is
    // set, which the capital row shows as "无法合计".
    if (statement.totals.complete(ReportFigure::Payment))
        statement.capital = CapitalAmountText(statement.totals.sum(ReportFigure::Payment));
    else
        statement.capital.fault = CapitalAmountFault::NotADecimal;
    return statement;
}

std::vector<StatementRow> SellerStatementRows(const SellerStatement& statement) {
    std::vector<StatementRow> rows;
    rows.push_back(
        {StatementRowKind::Heading,
         {"编号", "时间", std::string(FieldInfo(LotField::Variety).caption),
          std::string(FieldInfo(LotField::Grade).caption), ColumnHeading(LotField::Gross),
          ColumnHeading(LotField::Tare), ColumnHeading(LotField::NetBefore), "扣量(公斤)",
          ColumnHeading(LotField::NetAfter), ColumnHeading(LotField::StandardPrice),
          ColumnHeading(LotField::Payment)}});
    for (const LotRecord& lot : statement.lots) {
        std::vector<std::string> cells = Cells();
        cells[0] = lot.number;
        cells[1] = lot.recordedAt;
        cells[2] = lot.variety;
        cells[3] = ReportGrade(lot);
        // Figures are stored plain and get their display form here, through ShownFigure.
        for (const FigureColumn& column : kFigureColumns)
            cells[column.column] = ShownFigure(column.field, FieldText(lot, column.field));
        cells[9] = StatementPrice(lot);
        rows.push_back({StatementRowKind::Lot, std::move(cells)});
    }
    std::vector<std::string> total = Cells();
    total[0] = "合计";
    total[1] = std::to_string(statement.totals.lotCount) + " 批";
    for (const FigureColumn& column : kFigureColumns)
        total[column.column] = ReportSumText(statement.totals, column.figure);
    rows.push_back({StatementRowKind::Total, std::move(total)});

    std::vector<std::string> capital = Cells();
    capital[0] = "金额大写";
    capital[1] = statement.capital.ok() ? statement.capital.text : std::string("无法合计");
    rows.push_back({StatementRowKind::Capital, std::move(capital)});

    std::vector<std::string> voided = Cells();
    voided[0] = "作废";
    // This row is written even when nothing was voided. With two voided lots it says 2, and two
    // rows with number and reason follow.
    voided[1] = statement.voided.empty()
                    ? std::string("本期没有作废的批次")
                    : "另有作废 " + std::to_string(statement.voided.size()) + " 批，不计入本对账单";
    rows.push_back({StatementRowKind::Voided, std::move(voided)});
    for (const LotRecord& lot : statement.voided) {
        std::vector<std::string> cells = Cells();
        cells[0] = lot.number;
        cells[1] = "作废原因：" + lot.voidReason;
        rows.push_back({StatementRowKind::VoidedLot, std::move(cells)});
    }
    return rows;
}

bool IsStatementNumberCell(StatementRowKind kind, std::size_t column) {
    switch (kind) {
        case StatementRowKind::Lot:
            return column >= 4 && column < kStatementColumns;
        case StatementRowKind::Total:
            // The price cell of the total row stays empty, so it is not a number cell, unlike in a
            // lot row.
            return column >= 4 && column < kStatementColumns && column != 9;
        default:
            return false;
    }
}

}  // namespace velmora::ledger
