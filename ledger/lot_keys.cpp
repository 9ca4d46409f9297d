// Lot numbers and local time texts.
#include "ledger/lot_keys.hpp"

#include <charconv>
#include <cstddef>
#include <string>

namespace velmora::ledger {
namespace {

// Checks and converts the texts that lots are keyed by: local times, and lot numbers made of a
// year and a sequence. Both readers test the layout first, then pass each digit run through
// AllDigits, and only then convert it with ReadDigits, because from_chars alone would accept a
// minus sign. ReadLotNumber also writes its result back through LotNumberText, so each accepted
// number has exactly one spelling.
bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    // An empty text passes the loop untouched, so it has to be refused here.
    return !text.empty();
}

// The whole number of a run of digits (checked by the caller), when it fits.
template <typename T>
std::optional<T> ReadDigits(std::string_view digits) {
    T value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A run too long for T gives an out-of-range error; the second test refuses anything left
    // unread after the digits.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// The month must be 1 to 12, since it indexes the table. By the leap rule February 2000 has 29
// days and February 1900 has 28.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool IsLocalTimeText(std::string_view text) {
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return false;
    const std::size_t starts[] = {0, 5, 8, 11, 14, 17};
    const std::size_t lengths[] = {4, 2, 2, 2, 2, 2};
    int parts[6] = {};
    for (int i = 0; i < 6; ++i) {
        const std::string_view digits = text.substr(starts[i], lengths[i]);
        if (!AllDigits(digits))
            return false;
        // Dereferenced unchecked: at most four digits always fit an int.
        parts[i] = *ReadDigits<int>(digits);
    }
    const auto [year, month, day, hour, minute, second] = parts;
    // The month's range is tested before DaysInMonth runs. Lower bounds for the time of day are
    // not needed, as digits without a sign cannot be negative.
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour <= 23 && minute <= 59 && second <= 59;
}

// Does not check the layout; gives 0 when the first four characters are not a whole number.
int YearOfLocalTime(std::string_view text) {
    return ReadDigits<int>(text.substr(0, 4)).value_or(0);
}

std::string LotNumberText(const LotNumber& number) {
    std::string year = std::to_string(number.year);
    std::string sequence = std::to_string(number.sequence);
    if (year.size() < 4)
        year.insert(0, 4 - year.size(), '0');
    // Sequence 123 becomes "000123", while 1234567 keeps its seven digits.
    if (sequence.size() < 6)
        sequence.insert(0, 6 - sequence.size(), '0');
    return year + "-" + sequence;
}

std::optional<LotNumber> ReadLotNumber(std::string_view text) {
    // Eleven is four year digits, the dash and six sequence digits.
    if (text.size() < 11 || text[4] != '-')
        return std::nullopt;
    const std::string_view year = text.substr(0, 4);
    const std::string_view sequence = text.substr(5);
    if (!AllDigits(year) || !AllDigits(sequence))
        return std::nullopt;
    const std::optional<int> yearValue = ReadDigits<int>(year);
    const std::optional<std::int64_t> sequenceValue = ReadDigits<std::int64_t>(sequence);
    if (!yearValue || !sequenceValue || *yearValue < 1 || *sequenceValue < 1)
        return std::nullopt;
    const LotNumber number{*yearValue, *sequenceValue};
    if (LotNumberText(number) != text)
        return std::nullopt;  // "2026-0000123": not as the ledger writes it
    return number;
}

}  // namespace velmora::ledger
