// The two texts a lot is found by: its number and its recorded time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::ledger {

// Whether the text is a local date-time "YYYY-MM-DD HH:MM:SS" of a real day (year 0001..9999,
// Gregorian calendar, 29 February only in leap years, hours 00..23, minutes and seconds
// 00..59). Texts of this form sort as their times do.
bool IsLocalTimeText(std::string_view text);

// The year of such a text.
int YearOfLocalTime(std::string_view text);

struct LotNumber {
    int year = 0;
    std::int64_t sequence = 0;  // 1 for the first lot of the year
};

// "2026-000123": the year, "-", the sequence with at least six digits.
std::string LotNumberText(const LotNumber& number);

// Reads a number text made by LotNumberText (four-digit year from 0001, "-", six or more
// digits without a sign, sequence from 1); nothing else.
std::optional<LotNumber> ReadLotNumber(std::string_view text);

}  // namespace velmora::ledger
