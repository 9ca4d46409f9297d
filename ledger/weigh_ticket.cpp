/*
 * Turns ticket states and numbers into text, brings plates to one spelling, and checks weights by
 * exact decimal arithmetic. Nothing here keeps state. Ticket numbers reuse the lot number's format
 * behind a "B", so changing that format changes both.
 */
#include "ledger/weigh_ticket.hpp"

#include "core/decimal_sum.hpp"
#include "ledger/lot_keys.hpp"

namespace velmora::ledger {

std::string_view TicketStateText(TicketState state) {
    switch (state) {
        case TicketState::OnSite:
            return "在场";
        case TicketState::Finished:
            return "已完成";
        case TicketState::Voided:
            return "已作废";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::string NormalizedPlate(std::string_view plate) {
    std::string kept;
    while (!plate.empty()) {
        // In UTF-8 these sequences cannot match inside another character, so copying other
        // characters byte by byte is sound.
        if (plate.starts_with("\xE3\x80\x80") || plate.starts_with("\xC2\xB7")) {
            // the ideographic space, the middle dot
            plate.remove_prefix(plate.starts_with("\xC2\xB7") ? 2 : 3);
            continue;
        }
        const char c = plate.front();
        plate.remove_prefix(1);
        if (c == ' ' || c == '-' || (c >= '\t' && c <= '\r'))
            continue;
        kept.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return kept;
}

std::string TicketNumberText(const TicketNumber& number) {
    return "B" + LotNumberText({number.year, number.sequence});
}

std::optional<TicketNumber> ReadTicketNumber(std::string_view text) {
    if (text.empty() || (text.front() != 'B' && text.front() != 'b'))
        return std::nullopt;
    const std::optional<LotNumber> lot = ReadLotNumber(text.substr(1));
    if (!lot)
        return std::nullopt;
    return TicketNumber{lot->year, lot->sequence};
}

bool IsWeightText(std::string_view text) {
    // Turns away signs and ".5" as well as empty text.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    for (const char c : text) {
        // ReadDecimalText accepts grouping such as "1,680.32", so commas are refused beforehand.
        if (c == ',')
            return false;
    }
    const DecimalReading reading = ReadDecimalText(text);
    return reading.ok() && !reading.value.negative() && !reading.value.isZero();
}

bool TareBelowGross(std::string_view tare, std::string_view gross) {
    const DecimalReading t = ReadDecimalText(tare);
    const DecimalReading g = ReadDecimalText(gross);
    if (!t.ok() || !g.ok())
        return false;
    // Compared as numbers: 9000 against 36540 leaves 27540 and passes, though "9000" sorts higher
    // as text; equal weights leave zero and fail.
    const ExactDecimal net = g.value - t.value;
    return !net.negative() && !net.isZero();
}

}  // namespace velmora::ledger
