// Exact decimals: reading the shown texts, adding, writing back.
#include "core/decimal_sum.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

namespace velmora {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Compares two magnitudes given as digit strings without leading zeros.
int CompareMagnitudes(const std::string& a, const std::string& b) {
    // With no leading zeros, the longer string is the larger number; at equal length, character
    // order is numeric order, since '0' to '9' are in sequence.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// a + b for digit strings of the same length or not.
std::string AddMagnitudes(const std::string& a, const std::string& b) {
    std::string sum;
    sum.reserve(std::max(a.size(), b.size()) + 1);
    int carry = 0;
    // Works from the ones up and goes on while a carry is left, so the result can be one digit
    // longer: 95 + 7 pushes '2', '0', '1' and reverses to "102".
    for (std::size_t i = 0; i < a.size() || i < b.size() || carry != 0; ++i) {
        int digit = carry;
        if (i < a.size())
            digit += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            digit += b[b.size() - 1 - i] - '0';
        carry = digit / 10;
        sum.push_back(static_cast<char>('0' + digit % 10));
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

// a - b for magnitudes with a >= b.
std::string SubtractMagnitudes(const std::string& a, const std::string& b) {
    std::string difference;
    difference.reserve(a.size());
    int borrow = 0;
    // Needs a >= b, or a borrow would be lost at the top. The result keeps the length of a, so 102
    // - 7 gives "095"; the ExactDecimal constructor strips such zeros.
    for (std::size_t i = 0; i < a.size(); ++i) {
        int digit = (a[a.size() - 1 - i] - '0') - borrow;
        if (i < b.size())
            digit -= b[b.size() - 1 - i] - '0';
        borrow = digit < 0 ? 1 : 0;
        difference.push_back(static_cast<char>('0' + digit + 10 * borrow));
    }
    std::reverse(difference.begin(), difference.end());
    return difference;
}

// Groups a string of digits in threes from the right: "1234567" -> "1,234,567".
std::string GroupThousands(std::string_view digits) {
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    // A length divisible by three starts with a full group, so "123456" becomes "123,456" without
    // a comma in front.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped.append(digits.substr(0, lead));
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        grouped.push_back(',');
        grouped.append(digits.substr(i, 3));
    }
    return grouped;
}

// Reads the whole part at `pos`, plain or grouped in threes. Returns false when the digits and
// commas there do not form one of the two shapes; on success `pos` is past the whole part and
// `digits` holds its digits.
bool ReadWholePart(std::string_view text, std::size_t& pos, std::string& digits) {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    if (pos == start)
        return false;
    // The digits are appended before the grouping is checked, so after a failure they hold a
    // partial number that the caller must drop.
    digits.append(text.substr(start, pos - start));
    if (pos == text.size() || text[pos] != ',')
        return true;
    if (pos - start > 3)
        return false;  // "1234,567"
    // Each comma must be followed by exactly three digits, and a group ends at the first character
    // that is not a digit, so "1,234.50" stops at the point with "1234" read.
    while (pos < text.size() && text[pos] == ',') {
        const std::size_t group = pos + 1;
        std::size_t end = group;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        if (end - group != 3)
            return false;  // "1,23", "1,2345", "1,"
        digits.append(text.substr(group, 3));
        pos = end;
    }
    return true;
}

// "1.#INF", "-1.#IND", "1.#QNAN" and the like, with or without the unit.
bool IsNonFiniteText(std::string_view text) {
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    // Only the beginning is compared, so whatever follows "1.#" makes no difference.
    return text.starts_with("1.#");
}

}  // namespace

// Brings the digits to one form, without leading zeros and with no sign on zero, which the
// comparisons rely on. The decimals are kept for zero too, so "-0.00" becomes a plain zero with
// two decimals.
ExactDecimal::ExactDecimal(bool negative, std::string digits, int decimals) : decimals_(decimals) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return;  // zero, never negative
    negative_ = negative;
    digits.erase(0, first);
    digits_.swap(digits);
}

ExactDecimal ExactDecimal::withAtLeastDecimals(int decimals) const {
    if (decimals <= decimals_)
        return *this;
    ExactDecimal wider = *this;
    // Appending zeros scales the digits with the decimals, so the value stays the same: 1.5 is 15
    // with one decimal and 150 with two. Zero keeps its digits as they are, or equal zeros would
    // differ in their digit strings.
    if (!isZero())
        wider.digits_.append(static_cast<std::size_t>(decimals - decimals_), '0');
    wider.decimals_ = decimals;
    return wider;
}

ExactDecimal ExactDecimal::operator-() const {
    ExactDecimal negated = *this;
    negated.negative_ = !isZero() && !negative_;
    return negated;
}

// Both operands are brought to the same number of decimals, after which the digits add as whole
// numbers. With 1.5 + (-0.25), 150 and 25 have different signs, so the smaller is subtracted from
// the larger, giving 125 with two decimals, 1.25.
ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
    const int decimals = std::max(a.decimals_, b.decimals_);
    const ExactDecimal x = a.withAtLeastDecimals(decimals);
    const ExactDecimal y = b.withAtLeastDecimals(decimals);
    if (x.negative_ == y.negative_)
        return ExactDecimal(x.negative_, AddMagnitudes(x.digits_, y.digits_), decimals);
    const int order = CompareMagnitudes(x.digits_, y.digits_);
    // Opposite amounts cancel to a zero that keeps the wider decimals: 1.50 - 1.5 is 0.00.
    if (order == 0)
        return ExactDecimal(false, "0", decimals);
    // The sign of the larger magnitude.
    if (order > 0)
        return ExactDecimal(x.negative_, SubtractMagnitudes(x.digits_, y.digits_), decimals);
    return ExactDecimal(y.negative_, SubtractMagnitudes(y.digits_, x.digits_), decimals);
}

ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) {
    return a + (-b);
}

// Compares values, not notation: 1.5 equals 1.50 once both have two decimals.
bool operator==(const ExactDecimal& a, const ExactDecimal& b) {
    const int decimals = std::max(a.decimals_, b.decimals_);
    const ExactDecimal x = a.withAtLeastDecimals(decimals);
    const ExactDecimal y = b.withAtLeastDecimals(decimals);
    return x.negative_ == y.negative_ && x.digits_ == y.digits_;
}

DecimalReading ReadDecimalText(std::string_view text, std::string_view unit) {
    DecimalReading reading;
    // The unit goes first, so a text of only the unit, or a minus and the unit, counts as Empty.
    if (!unit.empty() && text.ends_with(unit))
        text.remove_suffix(unit.size());
    const bool negative = !text.empty() && text.front() == '-';
    if (text.empty() || (negative && text.size() == 1)) {
        reading.fault = DecimalFault::Empty;
        return reading;
    }
    // Has to come before the digits are read: "1.#INF" would otherwise read as 1 with a point and
    // no decimals and be reported as Malformed.
    if (IsNonFiniteText(text)) {
        reading.fault = DecimalFault::NotFinite;
        return reading;
    }
    std::size_t pos = negative ? 1 : 0;
    std::string digits;
    int decimals = 0;
    bool ok = ReadWholePart(text, pos, digits);
    if (ok && pos < text.size() && text[pos] == '.') {
        const std::size_t start = ++pos;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos;
        decimals = static_cast<int>(pos - start);
        digits.append(text.substr(start, pos - start));
        // A point needs at least one digit after it, so "12." is Malformed.
        ok = decimals > 0;
    }
    // Reached with ok still true only when a valid number is followed by something else; "1.e5"
    // has already failed at its point and is Malformed, not ExponentForm.
    if (ok && pos < text.size()) {
        // A number in exponent form as NumberToText writes it: "1e+013", "1.5e-005".
        const bool exponent = text[pos] == 'e' || text[pos] == 'E';
        reading.fault = exponent ? DecimalFault::ExponentForm : DecimalFault::Malformed;
        return reading;
    }
    if (!ok) {
        reading.fault = DecimalFault::Malformed;
        return reading;
    }
    reading.value = ExactDecimal(negative, std::move(digits), decimals);
    return reading;
}

std::string DecimalText(const ExactDecimal& value, bool groupThousands) {
    std::string digits = value.digits();
    const auto decimals = static_cast<std::size_t>(value.decimals());
    // Pads so that at least one digit stands before the point: 5 with two decimals becomes "005"
    // and prints as 0.05, and zero with two decimals prints as 0.00.
    if (value.isZero())
        digits.assign(decimals + 1, '0');
    else if (digits.size() <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    // The views below point into digits, which must not change from here on.
    const std::string_view all = digits;
    const std::string_view whole = all.substr(0, all.size() - decimals);
    std::string text = value.negative() ? "-" : "";
    text += groupThousands ? GroupThousands(whole) : std::string(whole);
    if (decimals > 0) {
        text.push_back('.');
        text.append(all.substr(whole.size()));
    }
    return text;
}

DecimalSum SumDecimalTexts(std::span<const std::string> texts, std::string_view unit) {
    DecimalSum sum;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DecimalReading reading = ReadDecimalText(texts[i], unit);
        if (!reading.ok()) {
            // The first unreadable text ends the sum. The partial total is reset so that it can't
            // pass for a result, and faultIndex gives the position of that text in the input.
            sum.total = ExactDecimal();
            sum.fault = reading.fault;
            sum.faultIndex = i;
            return sum;
        }
        sum.total += reading.value;
    }
    return sum;
}

}  // namespace velmora
