// The seller's statement (售粮人对账单): every lot one seller delivered in a period, with its
// number (the settlement slip's), the totals of the weights and of the amount, and the amount in
// capital numerals. A seller is the name as it was recorded, matched exactly; voided lots are
// named on the statement and left out of its sums. The rows come out as UTF-8 texts.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/capital_amount.hpp"
#include "ledger/day_report.hpp"
#include "ledger/lot_record.hpp"

namespace velmora::ledger {

struct SellerStatement {
    std::string seller;
    std::vector<LotRecord> lots;    // the seller's lots that count, in the order given
    std::vector<LotRecord> voided;  // the seller's voided lots
    ReportSums totals;              // of `lots`
    CapitalAmount capital;          // the amount's total in capital numerals (UTF-8)
    std::vector<std::string> faultyLots;
};

// The statement of `seller` out of `lots`: the lots whose recorded seller is exactly `seller`
// (no trimming, no folding of full-width characters); the others are passed over.
SellerStatement MakeSellerStatement(std::string_view seller, std::span<const LotRecord> lots);

// The price a lot was paid at: the price used under a rule, else the standard price.
const std::string& StatementPrice(const LotEntry& lot);

// The statement as rows of texts, all of kStatementColumns cells:
//   Heading  编号, 时间, 品种, 等级, 毛重(公斤), 皮重(公斤), 扣前净重(公斤), 扣量(公斤),
//            扣后净重(公斤), 单价(元/公斤), 金额(元)
//   Lot      one lot; the grade as ReportGrade gives it
//   Total    "合计", "N 批", the sums of the weights and of the amount
//   Capital  "金额大写", the total amount in capital numerals ("无法合计" when incomplete)
//   Voided   "作废", how many voided lots were left out, or that there were none
//   VoidedLot  a voided lot's number and "作废原因：" with its reason
enum class StatementRowKind { Heading, Lot, Total, Capital, Voided, VoidedLot };
inline constexpr std::size_t kStatementColumns = 11;

struct StatementRow {
    StatementRowKind kind;
    std::vector<std::string> cells;
};

std::vector<StatementRow> SellerStatementRows(const SellerStatement& statement);

// Whether a cell of a row of that kind holds a number.
bool IsStatementNumberCell(StatementRowKind kind, std::size_t column);

}  // namespace velmora::ledger
