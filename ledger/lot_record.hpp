// One recorded lot of grain: the texts the operator saw when it was recorded, in UTF-8, the
// figures that the totals add as plain decimal texts, so that a reprinted slip shows exactly the
// original figures and no reader depends on how a window showed them.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::ledger {

// What the record dialog hands to the ledger: the calculator's texts, converted once from GBK to
// UTF-8, the figures in their stored form (StoredEntry in lot_fields.hpp), and the time of
// recording.
struct LotEntry {
    // Local time "YYYY-MM-DD HH:MM:SS", given by the caller; its year is the year of the number.
    std::string recordedAt;
    std::string seller;  // may be empty
    std::string variety;
    std::string grade;
    std::string naturalMoisture;
    std::string safeMoisture;
    // The figures of the lot, added up in the ledger's totals: each a plain decimal text with
    // the decimals the calculator showed, without grouping or unit ("950", "830.25", "-8"; the
    // payment "27142.50", shown "27,142.50元").
    std::string gross;
    std::string tare;
    std::string netBefore;
    std::string deduction;
    std::string netAfter;
    std::string payment;
    // The settings that produced the figures.
    std::string standardPrice;
    std::string step;
    std::string deductionRatio;
    // Under a rule other than the designed one ("国家标准 2024", ...): its name, the measured and
    // standard impurity in percent, the impurity's share of `deduction` in whole kilograms, the
    // grading reading, the grade found ("三等", "等外") and the price per kilogram used. All
    // empty under the designed rule and for lots recorded before the rules came in.
    std::string ruleName;
    std::string measuredImpurity;
    std::string standardImpurity;
    std::string impurityDeduction;
    std::string gradingReading;
    std::string gradeFound;
    std::string priceUsed;
    // Where the weights came from: "scale" (taken from the weighbridge) or "typed"; empty for
    // lots recorded before the weighbridge came in. The weigh ticket's number, if any.
    std::string grossSource;
    std::string tareSource;
    std::string ticketNumber;

    friend bool operator==(const LotEntry&, const LotEntry&) = default;
};

enum class LotState {
    Recorded,
    Voided,  // kept, with its number, out of the totals
};

struct LotRecord : LotEntry {
    std::int64_t id = 0;  // the row's key in the file
    std::string number;   // "2026-000123": the year of recordedAt and the lot's place in it
    LotState state = LotState::Recorded;
    std::string voidReason;  // empty unless voided
    std::string voidedAt;    // local time "YYYY-MM-DD HH:MM:SS", empty unless voided
};

}  // namespace velmora::ledger
