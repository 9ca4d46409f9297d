// Conversions between texts and numbers, rounding and the two small text operations.
//
// Every text here is a std::string holding GBK bytes. All functions are pure.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// A text of the program: GBK bytes. The empty text is an ordinary value.
using Text = std::string;

// Reads the number a text begins with (after full-width folding and leading white space);
// a text without a leading number reads as 0. Correctly rounded to the nearest double.
double TextToNumber(std::string_view text);
// A real is returned unchanged, an integer converted exactly.
double TextToNumber(double value);
double TextToNumber(std::int32_t value);
// A logical gives 1 or 0. A template constrained to exactly bool, so that a string literal
// never ends up here through the pointer-to-bool conversion.
template <typename T>
requires std::same_as<T, bool>
double TextToNumber(T value) {
    return value ? 1.0 : 0.0;
}

// The whole number a text begins with (no point, no exponent), wrapped modulo 2^32.
std::int32_t ToInteger(std::string_view text);
std::int32_t ToInteger(double value);

// Drops the fraction toward zero; magnitudes of 2^31 and more keep the low 32 bits of the
// 64-bit whole number; beyond 2^63, infinities and NaN give 0.
std::int32_t TruncateToInteger(double value);

// Rounds half away from zero to `places` decimal places, with a nudge of 1e-12.
double RoundNumber(double value, std::int32_t places);

// At most 13 significant digits; exponent form with three exponent digits.
std::string NumberToText(double value);
std::string NumberToText(std::int32_t value);
std::string NumberToText(std::string_view text);
// The bytes up to the first zero byte, or all of them.
std::string NumberToText(std::span<const std::uint8_t> bytes);

// RoundNumber, NumberToText, padding with zeros to `places`, optional thousands separators.
std::string FormatNumber(double value, std::int32_t places, bool groupThousands);

// Byte-wise unsigned comparison: negative, zero or positive.
int CompareText(std::string_view first, std::string_view second);

std::string JoinTexts(std::initializer_list<std::string_view> texts);

}  // namespace velmora
