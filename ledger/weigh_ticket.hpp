// The weigh ticket (过磅单): a truck weighed twice, loaded on arrival (gross) and empty after
// unloading (tare), often with other trucks weighed in between. The ticket is opened by the gross
// weighing and stays on site (在场) until the tare weighing closes it (已完成); a ticket is voided
// with a reason (已作废), never deleted. Regular trucks may have a stored tare, dated, which a
// closing may use instead of weighing the empty truck; the ticket then says so. All texts UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::ledger {

// One weighing: the kilograms as a plain decimal text ("36540", "830.5"), where they came from
// ("scale" or "typed", as the lot's grossSource and tareSource), the indicator's raw frame as
// hexadecimal text (empty when typed) and the local time "YYYY-MM-DD HH:MM:SS" of the weighing.
struct Weighing {
    std::string kilograms;
    std::string origin;  // "scale" or "typed"
    std::string rawFrame;
    std::string weighedAt;

    friend bool operator==(const Weighing&, const Weighing&) = default;
};

inline constexpr std::string_view kScaleOrigin = "scale";
inline constexpr std::string_view kTypedOrigin = "typed";

enum class TicketState {
    OnSite,    // 在场: weighed loaded, not yet empty
    Finished,  // 已完成: both weighings done
    Voided,    // 已作废: kept with its reason
};

// "在场", "已完成", "已作废".
std::string_view TicketStateText(TicketState state);

// What the gross weighing opens a ticket with.
struct TicketOpening {
    std::string plate;  // as typed; kept as NormalizedPlate gives it
    std::string seller;
    std::string variety;
    Weighing gross;
};

struct WeighTicket {
    std::int64_t id = 0;
    std::string number;  // "B2026-000123"
    std::string plate;
    std::string seller;
    std::string variety;
    Weighing gross;
    std::optional<Weighing> tare;  // once finished
    // When the tare was the plate's stored tare: the day it was stored ("2026-12-01 07:45:10").
    std::string storedTareDate;
    TicketState state = TicketState::OnSite;
    std::string voidReason;  // empty unless voided
    std::string voidedAt;
    std::string lotNumber;  // the ledger lot recorded from this ticket, once recorded
};

// A plate's stored tare: the weighing it was stored from, and that weighing's time is its date.
struct StoredTare {
    std::string plate;
    Weighing tare;
};

// A plate as the tickets keep it: blanks (ASCII and the ideographic space) and "-", "·" left
// out, ASCII letters in upper case: " 吉a·12345 " is "吉A12345". Empty when nothing is left.
std::string NormalizedPlate(std::string_view plate);

struct TicketNumber {
    int year = 0;
    std::int64_t sequence = 0;  // 1 for the first ticket of the year
};

// "B2026-000123": "B", the year, "-", the sequence with at least six digits.
std::string TicketNumberText(const TicketNumber& number);
// Reads such a text ("b2026-000123" too); nothing else.
std::optional<TicketNumber> ReadTicketNumber(std::string_view text);

// Whether a text is a weight a ticket takes: a plain decimal ("36540", "830.5"), at least one
// digit before an optional point, no sign, no grouping, above zero.
bool IsWeightText(std::string_view text);

// Whether `tare` is below `gross`, both weight texts, compared exactly.
bool TareBelowGross(std::string_view tare, std::string_view gross);

}  // namespace velmora::ledger
