// The seller's statement: the seller's lots by the name exactly as recorded, the sums checked
// against the test's own integer sums, voided lots named and left out, the amount in capital
// numerals, the price paid, and its rows of texts.
#include "ledger/seller_statement.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/decimal_sum.hpp"

namespace velmora::ledger {
namespace {

// One lot in whole numbers, so the tests can work out the expected sums in exact integer
// arithmetic. The payment is in fen, a hundredth of a yuan.
struct Delivery {
    const char* number;
    const char* seller;
    std::int64_t gross;
    std::int64_t tare;
    std::int64_t deduction;
    std::int64_t fen;
    LotState state = LotState::Recorded;
};

// Pads the remainder to two digits: 3705 splits into 37 and 5 and gives 37.05. Needs zero or more,
// since the remainder of a negative amount keeps its minus sign.
std::string Cents(std::int64_t fen) {
    const std::int64_t part = fen % 100;
    return std::to_string(fen / 100) + "." + (part < 10 ? "0" : "") + std::to_string(part);
}

LotRecord Lot(const Delivery& d) {
    LotRecord lot;
    lot.number = d.number;
    // Character 10 is the last digit of the number, so 2026-000003 is recorded on 2026-12-03. This
    // holds for numbers ending in 1 to 9; a final 0 would give day 00.
    lot.recordedAt = "2026-12-0" + std::string(d.number).substr(10, 1) + " 09:00:00";
    lot.seller = d.seller;
    lot.variety = "玉米";
    lot.grade = "二等";
    lot.gross = std::to_string(d.gross);
    lot.tare = std::to_string(d.tare);
    lot.netBefore = std::to_string(d.gross - d.tare);
    lot.deduction = std::to_string(d.deduction);
    // For the first delivery 5210 - 60 - 150 gives 5000.
    lot.netAfter = std::to_string(d.gross - d.tare - d.deduction);
    lot.payment = Cents(d.fen);
    lot.standardPrice = "2.35";
    lot.state = d.state;
    if (d.state == LotState::Voided) {
        lot.voidReason = "重复入账";
        lot.voidedAt = "2026-12-09 10:00:00";
    }
    return lot;
}

// 张三's lots add up to 30,042.55元: 叁万零肆拾贰元伍角伍分. The names that only look alike
// are other sellers.
const std::vector<Delivery> kDeliveries = {
    {"2026-000001", "张三", 5210, 60, 150, 1000550},
    {"2026-000002", "李四", 3000, 40, 20, 690000},
    {"2026-000003", "张三", 9000, 80, 260, 2000000},
    {"2026-000004", "张三 ", 1000, 10, 5, 230000},
    {"2026-000005", "张三", 7000, 70, 100, 1500000, LotState::Voided},
    {"2026-000006", "张 三", 1200, 15, 10, 270000},
    {"2026-000007", "张三", 75, 5, 0, 3705},
};

// Builds new records on each call, so a test can change its own list without touching another's.
std::vector<LotRecord> Lots() {
    std::vector<LotRecord> lots;
    for (const Delivery& d : kDeliveries)
        lots.push_back(Lot(d));
    return lots;
}

TEST(SellerStatement, TheSellersLotsByTheNameAsRecordedWithExactSums) {
    const SellerStatement statement = MakeSellerStatement("张三", Lots());
    std::vector<std::string> numbers;
    for (const LotRecord& lot : statement.lots)
        numbers.push_back(lot.number);
    // The order of the input is kept. Lots 4 and 6 differ from the name just by a blank, and lot 5
    // is voided, so it is expected in the other list.
    EXPECT_EQ(numbers, (std::vector<std::string>{"2026-000001", "2026-000003", "2026-000007"}));
    ASSERT_EQ(statement.voided.size(), 1U);
    EXPECT_EQ(statement.voided[0].number, "2026-000005");

    std::int64_t gross = 0, tare = 0, deduction = 0, fen = 0;
    for (const Delivery& d : kDeliveries) {
        // The seller is a char pointer; without the std::string the comparison would be of
        // addresses, not of texts.
        if (std::string(d.seller) != "张三" || d.state == LotState::Voided)
            continue;
        gross += d.gross;
        tare += d.tare;
        deduction += d.deduction;
        fen += d.fen;
    }
    const ReportSums& totals = statement.totals;
    EXPECT_EQ(totals.lotCount, 3);
    EXPECT_EQ(DecimalText(totals.sum(ReportFigure::Gross), false), std::to_string(gross));
    EXPECT_EQ(DecimalText(totals.sum(ReportFigure::Tare), false), std::to_string(tare));
    EXPECT_EQ(DecimalText(totals.sum(ReportFigure::NetBefore), false),
              std::to_string(gross - tare));
    EXPECT_EQ(DecimalText(totals.sum(ReportFigure::Deduction), false), std::to_string(deduction));
    EXPECT_EQ(DecimalText(totals.sum(ReportFigure::NetAfter), false),
              std::to_string(gross - tare - deduction));
    EXPECT_EQ(DecimalText(totals.sum(ReportFigure::Payment), false), Cents(fen));
    // Ties the deliveries to the numerals spelled out below: 1000550 + 2000000 + 3705 is 3004255
    // fen. A changed payment shows up here as well as in the numerals.
    EXPECT_EQ(Cents(fen), "30042.55");
    ASSERT_TRUE(statement.capital.ok());
    EXPECT_EQ(statement.capital.text, "叁万零肆拾贰元伍角伍分");
}

TEST(SellerStatement, ANameWithABlankIsAnotherSeller) {
    const SellerStatement statement = MakeSellerStatement("张三 ", Lots());
    ASSERT_EQ(statement.lots.size(), 1U);
    EXPECT_EQ(statement.lots[0].number, "2026-000004");
    EXPECT_TRUE(statement.voided.empty());
    // 230000 fen is 2300 yuan with nothing after the point, so the numerals end in 整 instead of
    // naming 角 and 分.
    EXPECT_EQ(statement.capital.text, "贰仟叁佰元整");
}

TEST(SellerStatement, AnUnknownSellerHasAnEmptyStatement) {
    const SellerStatement statement = MakeSellerStatement("王五", Lots());
    EXPECT_TRUE(statement.lots.empty());
    EXPECT_EQ(statement.totals.lotCount, 0);
    // No lots add up to zero, which is an amount like any other and is spelled out, not treated as
    // a failure.
    EXPECT_EQ(statement.capital.text, "零元整");
}

TEST(SellerStatement, ThePricePaidIsTheRulesWhenOneWasUsed) {
    std::vector<LotRecord> lots = Lots();
    // Index 2 is 2026-000003, the seller's second lot. It therefore comes back as lots[1] of the
    // statement and as row 2, after the heading and the first lot. Its price keeps the final zero.
    lots[2].priceUsed = "2.4130";
    const SellerStatement statement = MakeSellerStatement("张三", lots);
    EXPECT_EQ(StatementPrice(statement.lots[0]), "2.35");
    EXPECT_EQ(StatementPrice(statement.lots[1]), "2.4130");
    const std::vector<StatementRow> rows = SellerStatementRows(statement);
    EXPECT_EQ(rows[1].cells[9], "2.35");
    EXPECT_EQ(rows[2].cells[9], "2.4130");
}

TEST(SellerStatement, AnAmountThatIsNoNumberGivesNoCapitalAmount) {
    std::vector<LotRecord> lots = Lots();
    // Begins like a number but is none; a reader that stopped at the first odd character would
    // take it for 1.
    lots[0].payment = "1.#INF";
    const SellerStatement statement = MakeSellerStatement("张三", lots);
    EXPECT_FALSE(statement.capital.ok());
    EXPECT_EQ(statement.faultyLots, std::vector<std::string>{"2026-000001"});
    const std::vector<StatementRow> rows = SellerStatementRows(statement);
    // The faulty lot still has a row of its own, so the total stays at row 4 and the capital
    // amount at row 5. Both say that no sum could be made instead of showing the sum of the
    // remaining lots.
    EXPECT_EQ(rows[4].cells[10], "无法合计");
    EXPECT_EQ(rows[5].cells[1], "无法合计");
}

TEST(SellerStatement, RowsOfTexts) {
    const SellerStatement statement = MakeSellerStatement("张三", Lots());
    const std::vector<StatementRow> rows = SellerStatementRows(statement);
    using K = StatementRowKind;
    std::vector<K> kinds;
    for (const StatementRow& row : rows) {
        kinds.push_back(row.kind);
        // Rows of each kind have the full width, with blanks where nothing is shown, so a cell can
        // be found by its column alone.
        EXPECT_EQ(row.cells.size(), kStatementColumns);
    }
    EXPECT_EQ(kinds, (std::vector<K>{K::Heading, K::Lot, K::Lot, K::Lot, K::Total, K::Capital,
                                     K::Voided, K::VoidedLot}));
    EXPECT_EQ(rows[0].cells[0], "编号");
    EXPECT_EQ(rows[0].cells[10], "金额(元)");
    EXPECT_EQ(rows[1].cells[0], "2026-000001");
    // Payments are grouped by thousands, while the weights, such as the 14285 below, are not.
    EXPECT_EQ(rows[1].cells[10], "10,005.50");
    EXPECT_EQ(rows[4].cells[0], "合计");
    EXPECT_EQ(rows[4].cells[1], "3 批");
    EXPECT_EQ(rows[4].cells[4], "14285");  // 5210 + 9000 + 75
    EXPECT_EQ(rows[4].cells[10], "30,042.55");
    // Prices of single lots do not add up to anything, so the total leaves that column blank.
    EXPECT_EQ(rows[4].cells[9], "");
    EXPECT_EQ(rows[5].cells[1], "叁万零肆拾贰元伍角伍分");
    EXPECT_EQ(rows[6].cells[1], "另有作废 1 批，不计入本对账单");
    EXPECT_EQ(rows[7].cells[0], "2026-000005");
    EXPECT_EQ(rows[7].cells[1], "作废原因：重复入账");
    // Whether a cell counts as a number depends on the kind of row as well as the column: the
    // blank price of the total and the amount in numerals do not.
    EXPECT_TRUE(IsStatementNumberCell(K::Lot, 10));
    EXPECT_FALSE(IsStatementNumberCell(K::Total, 9));
    EXPECT_FALSE(IsStatementNumberCell(K::Capital, 1));
}

}  // namespace
}  // namespace velmora::ledger
