// Exact sums of decimal texts as the program shows them: weights ("950", "830.25"), whole-number
// deductions ("29", "-8") and payments ("27,142.50元"). No binary floating point anywhere: the
// texts are read into exact decimals of any length, added exactly, and written back.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// "元" in UTF-8, the unit that follows a payment text. (The texts here are plain std::string,
// UTF-8, as everywhere but in GbkText; the number texts are ASCII, which both share.)
inline constexpr std::string_view kYuanUtf8 = "\xE5\x85\x83";

struct DecimalReading;

// An exact decimal number: a whole number of units of 10^-decimals(), of any size. Zero is never
// negative. The number of decimals is part of the value as written: 1.5 and 1.50 are equal in
// value but written differently.
class ExactDecimal {
  public:
    // Zero, without decimals.
    ExactDecimal() = default;

    bool negative() const { return negative_; }
    bool isZero() const { return digits_ == "0"; }
    // The number of digits after the decimal point.
    int decimals() const { return decimals_; }
    // The magnitude as a whole number of units of 10^-decimals(): the decimal digits without
    // point or sign and without leading zeros ("0" for zero). 27142.50 gives "2714250".
    const std::string& digits() const { return digits_; }

    // The same value with at least `decimals` digits after the point (zeros appended); a value
    // with more keeps them. Negative counts are taken as 0.
    ExactDecimal withAtLeastDecimals(int decimals) const;

    // The exact sum, with as many decimals as the operand that has more.
    friend ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b);
    friend ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b);
    ExactDecimal operator-() const;
    ExactDecimal& operator+=(const ExactDecimal& other) { return *this = *this + other; }

    // Equal in value, whatever the decimals: 1.5 == 1.50.
    friend bool operator==(const ExactDecimal& a, const ExactDecimal& b);

  private:
    friend DecimalReading ReadDecimalText(std::string_view text, std::string_view unit);
    // `digits` are decimal digits, possibly with leading zeros, possibly empty (zero).
    ExactDecimal(bool negative, std::string digits, int decimals);

    bool negative_ = false;
    std::string digits_ = "0";
    int decimals_ = 0;
};

// Why a text holds no number that can be added.
enum class DecimalFault {
    None,
    Empty,         // nothing, or nothing but a sign or the unit
    NotFinite,     // "1.#INF", "-1.#INF", "-1.#IND", "1.#QNAN": what an overflow shows
    ExponentForm,  // "1.234567890123e+013": the digits beyond the 13th are lost
    Malformed,     // anything else: blanks, "+", letters, misplaced separators, a wrong unit
};

struct DecimalReading {
    ExactDecimal value;  // zero unless fault is None
    DecimalFault fault = DecimalFault::None;
    bool ok() const { return fault == DecimalFault::None; }
};

// Reads a decimal text as the program shows it. Accepted, and nothing else:
//   - an optional "-";
//   - the whole part: one or more digits, either plain ("1234567") or grouped in threes by ","
//     exactly as FormatNumber groups them ("1,234,567": a first group of one to three digits,
//     then groups of exactly three);
//   - optionally "." and one or more digits ("0.5", "27,142.50"; not "5." nor ".5");
//   - optionally, right after the last digit, the bytes of `unit` (for instance kYuanUtf8),
//     when `unit` is not empty.
// No blanks anywhere, no "+", no exponent. "-0" and "-0.00" read as zero. The decimals of the
// result are the digits written after the point ("2.50" has 2).
DecimalReading ReadDecimalText(std::string_view text, std::string_view unit = {});

// The value as a text: "-" when negative, the whole part (grouped in threes by "," when
// `groupThousands`), and "." with all its decimals when it has any. 2714250 with 2 decimals
// gives "27142.50" or "27,142.50".
std::string DecimalText(const ExactDecimal& value, bool groupThousands);

// The sum of a list of texts read with ReadDecimalText, with the largest number of decimals
// among them (zero and no decimals for an empty list).
struct DecimalSum {
    ExactDecimal total;
    // When a text holds no number: the index of the first such text and why; the total is then
    // zero, which is not the sum and must not be shown as one.
    DecimalFault fault = DecimalFault::None;
    std::size_t faultIndex = 0;
    bool ok() const { return fault == DecimalFault::None; }
};
DecimalSum SumDecimalTexts(std::span<const std::string> texts, std::string_view unit = {});

}  // namespace velmora
