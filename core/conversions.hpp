// Conversions between texts and numbers and the two small text operations.
//
// Every text here is GBK (GbkText, GbkView). All functions are pure.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/gbk_text.hpp"
#include "core/number_format.hpp"

namespace velmora {

// Reads the number a text begins with (after full-width folding and leading white space):
// sign, digits with at most one point, an exponent after e, E, d or D. A text without a leading
// number reads as 0; whatever follows the number is ignored; a zero byte ends the text.
// Always the double nearest to the decimal value read (also for long digit strings and
// whole numbers beyond 2^53), with infinities beyond the range and zero or subnormals below it.
// Never NaN.
double TextToNumber(GbkView text);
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
std::int32_t ToInteger(GbkView text);
std::int32_t ToInteger(double value);

// Drops the fraction toward zero; magnitudes of 2^31 and more keep the low 32 bits of the
// 64-bit whole number; beyond 2^63, infinities and NaN give 0.
std::int32_t TruncateToInteger(double value);

// The other overloads of NumberToText, for reals, are in number_format.hpp with the rounding.
GbkText NumberToText(std::int32_t value);
// A copy of all the bytes of the text.
GbkText NumberToText(GbkView text);
// The bytes up to the first zero byte, or all of them.
GbkText NumberToText(std::span<const std::uint8_t> bytes);

// Byte-wise unsigned comparison: negative, zero or positive.
int CompareText(GbkView first, GbkView second);

GbkText JoinTexts(std::initializer_list<GbkView> texts);

}  // namespace velmora
