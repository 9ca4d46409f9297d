// Exact decimals of four places for the quality rules: readings, standard values, ratios, prices
// and weights held as whole numbers of ten-thousandths. Steps are counted by integer division
// and products are formed exactly, never in binary floating point (where
// floor((0.7 - 0.2) / 0.5) is 0, not 1).
#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/gbk_text.hpp"

namespace velmora {

class FixedDecimal {
  public:
    static constexpr int kPlaces = 4;
    static constexpr std::int64_t kScale = 10000;
    // Magnitudes stay below 10^10 (10^14 units), so that sums and the products the rules form
    // never leave their range.
    static constexpr std::int64_t kLimitUnits = 100000000000000;

    constexpr FixedDecimal() = default;
    static constexpr FixedDecimal fromUnits(std::int64_t units) {
        FixedDecimal value;
        value.units_ = units;
        return value;
    }
    static constexpr FixedDecimal whole(std::int64_t number) { return fromUnits(number * kScale); }

    // The value as a whole number of ten-thousandths: 12.5 is 125000.
    constexpr std::int64_t units() const { return units_; }

    friend constexpr auto operator<=>(FixedDecimal, FixedDecimal) = default;
    friend constexpr FixedDecimal operator+(FixedDecimal a, FixedDecimal b) {
        return fromUnits(a.units_ + b.units_);
    }
    friend constexpr FixedDecimal operator-(FixedDecimal a, FixedDecimal b) {
        return fromUnits(a.units_ - b.units_);
    }
    constexpr FixedDecimal operator-() const { return fromUnits(-units_); }

  private:
    std::int64_t units_ = 0;
};

// Reads a plain decimal: an optional "-", one or more digits, optionally "." and one to four
// digits. Nothing else (no blanks, no "+", no exponent, no separators); magnitudes from 10^10
// on are refused.
constexpr std::optional<FixedDecimal> ParseFixedDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::int64_t units = 0;
    std::size_t pos = 0;
    int wholeDigits = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++wholeDigits) {
        units = units * 10 + (text[pos] - '0');
        if (units >= FixedDecimal::kLimitUnits / FixedDecimal::kScale)
            return std::nullopt;
    }
    if (wholeDigits == 0)
        return std::nullopt;
    int places = 0;
    if (pos < text.size() && text[pos] == '.') {
        for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            if (++places > FixedDecimal::kPlaces)
                return std::nullopt;
            units = units * 10 + (text[pos] - '0');
        }
        if (places == 0)
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    for (; places < FixedDecimal::kPlaces; ++places)
        units *= 10;
    return FixedDecimal::fromUnits(negative ? -units : units);
}

// A decimal written in the code: 12.5_fd. A literal that is not a plain decimal of at most four
// places does not compile.
consteval FixedDecimal operator""_fd(const char* text) {
    const std::optional<FixedDecimal> value = ParseFixedDecimal(text);
    if (!value)
        throw "not a decimal of at most four places";
    return *value;
}

// The number a field's text stands for, as the calculator reads it (TextToNumber), taken
// exactly as the program would show it (NumberToText): "14.3" is 14.3 exactly. Empty when that
// text has more than four decimals, an exponent, or is not finite.
std::optional<FixedDecimal> ReadFixedDecimal(GbkView text);

// The shortest text of the value: "-" when negative, no trailing zeros ("12.5", "3", "-0.65").
std::string FixedDecimalText(FixedDecimal value);

// The whole steps of `step` in `distance` (both above zero), part steps counting for nothing:
// an integer division of ten-thousandths. Zero when either is not above zero.
std::int64_t CountFullSteps(FixedDecimal distance, FixedDecimal step);

// The product of whole numbers divided by 10^powerOfTen, rounded half away from zero, formed
// exactly (up to 2^128 for the product). Empty when the product or the result leaves the
// range (the result must fit in 63 bits).
std::optional<std::int64_t> ScaledProduct(std::initializer_list<std::int64_t> factors,
                                          int powerOfTen);
// The same of a sum of such products, each with its sign, formed exactly before the one
// rounding.
std::optional<std::int64_t> ScaledSum(
    std::initializer_list<std::initializer_list<std::int64_t>> terms, int powerOfTen);

}  // namespace velmora
