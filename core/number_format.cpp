// Reals to texts: NumberToText of a real, RoundNumber and FormatNumber.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/number_format.hpp"

#include "core/conversions.hpp"
#include "core/extended_precision.hpp"
#include "core/powers_of_ten.hpp"

namespace velmora {
namespace {

constexpr std::uint64_t kTenTo13 = 10'000'000'000'000;

// The default NaN of an invalid operation: sign set, quiet, no payload.
constexpr std::uint64_t kDefaultNaN = 0xFFF8'0000'0000'0000;

// 17 significant digits of a positive finite value as a whole number d (10^16 <= d < 10^17)
// and the decimal exponent of the first digit: value ~ d x 10^(exponent - 16).
struct SeventeenDigits {
    std::uint64_t digits;
    int exponent;
};

// Reads "d[.ddd]e[+-]XX" as written by std::to_chars in scientific form, padding the digits
// with zeros to 17. The text has at most 17 digits.
SeventeenDigits ReadScientific(const char* text, const char* end) {
    std::uint64_t digits = static_cast<std::uint64_t>(text[0] - '0');
    int count = 1;
    const char* p = text + 1;
    if (*p == '.') {
        for (++p; *p != 'e'; ++p, ++count)
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    for (; count < 17; ++count)
        digits *= 10;
    int exponent = 0;
    ++p;  // past 'e'
    std::from_chars(p + (*p == '+' ? 1 : 0), end, exponent);
    return {digits, exponent};
}

// The exact decimal value rounded to 17 significant digits by std::to_chars, which is correct
// except that an exact tie goes to the even digit instead of up. That never changes the 13 digits
// made from it: the two differ only when the 17th digit D is even, by D against D + 1 without a
// carry, and digits 14 to 17 of "abcD" reach 5000 exactly when those of "abc(D+1)" do, since
// "abcD" = 4999 would need an odd D.
SeventeenDigits RoundTo17Digits(double value) {
    // "d.dddddddddddddddde+XXX"
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16);
    return ReadScientific(text, written.ptr);
}

// How far digits 14 to 17 of the shortest digits must stay from 5000 for them to give the same
// 13 digits as the exact value's 17 (see SeventeenDigitsFor13).
constexpr std::uint64_t kShortestMargin = 17;

// 17 digits that give the same 13 digits, rounded half up, as the exact value rounded to 17
// digits, for a positive finite value. Usually the shortest digits that read back as the value
// (std::to_chars without a precision), which are much faster to find than the exact rounding.
//
// Why they give the same 13 digits. Let v be a normal value (v >= 2^-1022) and S a decimal of at
// most 17 significant digits with |S - v| < 1.12e-16 S; let 10^E <= S < 10^(E+1) and
// u = 10^(E-16), the unit of S's 17th digit.
// - The shortest digits S read back as v, so |S - v| is at most half the spacing of the doubles
//   at v, which is at most 2^-53 v for a normal v; hence |S - v| <= 2^-53 S / (1 - 2^-53)
//   < 1.12e-16 S. In any case |S - v| < 1.12e-16 x 10^(E+1) = 11.2 u.
// - R, the exact v rounded to 17 digits, lies within half a unit of the 17th digit of v. v is
//   below 10^(E+1) + 11.2 u, so that half unit is at most 5 u (10^(E+1) <= v counts in 10 u).
//   Hence |R - S| < 16.2 u.
// - Rounding half up to 13 digits, as a function of a positive real x, is nondecreasing and
//   changes value only at the midpoints between 13-digit numbers (a value from a midpoint on
//   goes up, one below it down). Between 10^(E-1) and 10^E it changes at 10^E - 5 x 10^(E-14)
//   and below, i.e. at least 500 u below S; from 10^(E+1) on at 10^(E+1) + 5 x 10^(E-12) and
//   above, at least 50000 u above S; at 10^E itself it does not change (9.9999999999999.. and
//   1.0000000000000.. x 10^E both give 10^E). In S's own decade the midpoints lie at
//   (k + 1/2) x 10^4 u, so the nearest is |t - 5000| u from S, where t is S's digits 14 to 17
//   as a number (0..9999); the next ones are more than 5000 u away.
// - So when |t - 5000| >= 17, no midpoint lies between S and R or on either of them, and both
//   round to the same 13 digits, carry into a new decade (9999999999999.5 -> 1e13) included.
//   A shortest S of at most 13 digits has t = 0 and always qualifies. S has at most 17 digits,
//   so the padded 17 digits are S exactly.
// Subnormals break the first step (their spacing is large against the value: 5e-324 reads back
// as the smallest one, 4.94...e-324), and a tail near 5000 leaves it open; both take the exact
// rounding.
SeventeenDigits SeventeenDigitsFor13(double value) {
    if (value >= std::numeric_limits<double>::min()) {
        char text[32];
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
        const SeventeenDigits shortest = ReadScientific(text, written.ptr);
        const std::uint64_t tail = shortest.digits % 10'000;
        const std::uint64_t distance = tail > 5'000 ? tail - 5'000 : 5'000 - tail;
        if (distance >= kShortestMargin)
            return shortest;
    }
    return RoundTo17Digits(value);
}

char* WriteExponent(char* out, int exponent) {
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 100) {
        *out++ = '0';
        if (magnitude < 10)
            *out++ = '0';
    }
    return std::to_chars(out, out + 8, magnitude).ptr;
}

bool IsFixedFormDigits(const char* text, const char* end) {
    const char* const start = text != end && text[0] == '-' ? text + 1 : text;
    return end > start &&
           std::all_of(start, end, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// Copies a text literal into `out` and returns the end of the copy.
template <std::size_t N>
char* WriteLiteral(char* out, const char (&literal)[N]) {
    return std::copy(literal, literal + N - 1, out);
}

// 10^0 .. 10^27: exact at extended precision (5^27 < 2^64).
constexpr auto kExactPowers = detail::PowersOfTen<Extended, 28>();

// 10^n for n >= 0 at extended precision: exact up to 10^27, an infinity beyond the range.
Extended PowerOfTen(std::int64_t n) {
    if (n < static_cast<std::int64_t>(kExactPowers.size()))
        return kExactPowers[static_cast<std::size_t>(n)];
    if (n > std::numeric_limits<Extended>::max_exponent10)
        return std::numeric_limits<Extended>::infinity();
    return std::pow(Extended{10}, static_cast<Extended>(n));
}

constexpr std::size_t kNumberTextRoom = 32;

// NumberToText of a real written into `out`, which has room for kNumberTextRoom characters;
// returns the end of the text.
char* WriteNumberText(double value, char* out) {
    if (value == 0)
        return WriteLiteral(out, "0");
    if (std::isinf(value))
        return value > 0 ? WriteLiteral(out, "1.#INF") : WriteLiteral(out, "-1.#INF");
    if (std::isnan(value)) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (bits == kDefaultNaN)
            return WriteLiteral(out, "-1.#IND");
        return std::signbit(value) ? WriteLiteral(out, "-1.#QNAN") : WriteLiteral(out, "1.#QNAN");
    }

    const SeventeenDigits rounded17 = SeventeenDigitsFor13(std::fabs(value));
    // The 17-digit string rounded half up to 13 digits.
    std::uint64_t digits = rounded17.digits / 10'000;
    int exponent = rounded17.exponent;
    if (rounded17.digits % 10'000 >= 5'000)
        ++digits;
    if (digits == kTenTo13) {
        digits /= 10;
        ++exponent;
    }
    char text[16];
    std::to_chars(text, text + sizeof text, digits);  // 13 digits
    int count = 13;
    while (text[count - 1] == '0')
        --count;

    char* p = out;
    if (value < 0)
        *p++ = '-';
    if (exponent < -4 || exponent >= 13) {
        *p++ = text[0];
        if (count > 1) {
            *p++ = '.';
            p = std::copy(text + 1, text + count, p);
        }
        p = WriteExponent(p, exponent);
    } else if (exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -exponent - 1, '0');
        p = std::copy(text, text + count, p);
    } else {
        const int whole = exponent + 1;
        if (count <= whole) {
            p = std::copy(text, text + count, p);
            p = std::fill_n(p, whole - count, '0');
        } else {
            p = std::copy(text, text + whole, p);
            *p++ = '.';
            p = std::copy(text + whole, text + count, p);
        }
    }
    return p;
}

}  // namespace

GbkText NumberToText(double value) {
    char text[kNumberTextRoom];
    return GbkText(std::string_view(text, WriteNumberText(value, text)));
}

namespace {

// RoundNumber of a positive finite magnitude: the rounded magnitude, and the scaled value
// rounded to a whole number w (-1 when the magnitude comes back unchanged for an overflow).
struct RoundedMagnitude {
    double value;
    double whole;
};

RoundedMagnitude RoundMagnitude(double magnitude, std::int32_t places) {
    const Extended power = PowerOfTen(std::abs(static_cast<std::int64_t>(places)));

    double scaled = magnitude;
    if (places > 0)
        scaled = ToDouble(Extended{magnitude} * power);
    else if (places < 0)
        scaled = ToDouble(Extended{magnitude} / power);
    if (std::isinf(scaled))
        return {magnitude, -1};

    const double nudged = ToDouble(Extended{scaled} + Extended{1e-12});
    // The whole part and fraction of the positive nudged value, as std::modf splits them: below
    // 2^52 the conversion to int64 drops the fraction exactly and the subtraction is exact; from
    // 2^52 on every double is whole.
    double whole = nudged;
    double fraction = 0;
    if (nudged < 4503599627370496.0) {
        whole = static_cast<double>(static_cast<std::int64_t>(nudged));
        fraction = nudged - whole;
    }
    if (fraction >= 0.5)
        whole += 1;

    double rounded = 0;
    if (whole == 0)
        rounded = 0;
    else if (places > 0)
        rounded = ToDouble(Extended{whole} / power);
    else if (places < 0)
        rounded = ToDouble(Extended{whole} * power);
    else
        rounded = whole;
    if (std::isinf(rounded))
        return {magnitude, -1};
    return {rounded, whole};
}

// Inserts "," in front of every complete group of three of the `count` digits at `digits`,
// never in front of the first; returns the end of what it wrote at `out`.
char* WriteGrouped(const char* digits, std::size_t count, std::size_t separators, char* out) {
    const std::size_t firstGroup = count - separators * 3;
    out = std::copy(digits, digits + firstGroup, out);
    for (std::size_t i = firstGroup; i < count; i += 3) {
        *out++ = ',';
        out = std::copy(digits + i, digits + i + 3, out);
    }
    return out;
}

// Room for the text FormatFromWhole writes: at most 13 whole digits, 4 separators, a point,
// 22 decimals and a sign.
constexpr std::size_t kWholeTextRoom = 64;

// FormatNumber straight from the whole number w that RoundNumber rounded the scaled value to,
// for 0 <= places <= 22, when that gives the same text as the long way: written at the end of
// `out`, its first character returned; nullptr otherwise.
//
// Why the text is the same. Let S = w x 10^-places and v the rounded magnitude, formed as
// w / 10^places at extended precision (10^places is exact there, the quotient within 2^-64 of
// it relatively) and rounded to double (within 2^-53 relatively): |v - S| < (2^-53 + 2^-63) S
// < 1.12e-16 S. When 0 < w < 10^13, S is a decimal of at most 13 significant digits; when also
// S >= 10^-4, v is normal, and the argument at SeventeenDigitsFor13 (with t = 0) shows that the
// exact v rounded to 17 and then to 13 digits gives S again. 10^-4 <= S < 10^13 makes that the
// fixed form: the digits of w with the point `places` digits from the right, trailing zeros
// after the point dropped. The padding then restores exactly `places` decimals, so the text
// is w written with `places` decimals (and a "0" in front of the point when w < 10^places),
// far below 199 characters. w = 0 gives a zero of either sign, which reads "0", padded alike.
const char* FormatFromWhole(double value, std::int32_t places, bool groupThousands,
                            char (&out)[kWholeTextRoom]) {
    if (places < 0 || places >= static_cast<std::int32_t>(detail::kDoublePowers.size()) ||
        !std::isfinite(value))
        return nullptr;
    const auto decimals = static_cast<std::size_t>(places);
    double whole = 0;
    if (value != 0) {
        const RoundedMagnitude rounded = RoundMagnitude(std::fabs(value), places);
        whole = rounded.whole;
        if (!(whole >= 0 && whole < 1e13))
            return nullptr;
        if (whole != 0 && decimals > 4 && whole < detail::kDoublePowers[decimals - 4])
            return nullptr;  // below 10^-4: exponent form
    }

    // Written from the right: the decimals, the point, the whole digits (at least "0") with a
    // "," after every three of them that have more in front, the sign.
    char* const end = out + sizeof out;
    char* p = end;
    auto rest = static_cast<std::uint64_t>(whole);
    for (std::size_t i = 0; i < decimals; ++i, rest /= 10)
        *--p = static_cast<char>('0' + rest % 10);
    if (decimals > 0)
        *--p = '.';
    int inGroup = 0;
    do {
        if (groupThousands && inGroup == 3) {
            *--p = ',';
            inGroup = 0;
        }
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
        ++inGroup;
    } while (rest != 0);
    if (whole != 0 && std::signbit(value))
        *--p = '-';
    return p;
}

}  // namespace

// Follows the rounding steps with the scaled value, the nudge and the unscaled value formed at
// extended precision and rounded to double. Bounds of the places count: when 10^places or the
// scaled value overflows, the value has no digits left to round at that place and is returned
// unchanged; when the rounded value would leave the double range (1.7e308 to -308 places), the
// value is returned unchanged too; a scaled value that rounds to 0 gives a zero of the value's
// sign, whatever 10^-places is. So no finite value ever becomes NaN or an infinity here.
double RoundNumber(double value, std::int32_t places) {
    if (value == 0 || !std::isfinite(value))
        return value;
    const double rounded = RoundMagnitude(std::fabs(value), places).value;
    return std::signbit(value) ? -rounded : rounded;
}

// Padding with zeros and thousands separators apply to fixed-form texts only (a "-", digits
// and "."). A text in exponent form ("1e+020") or of an infinity or NaN ("1.#INF") is returned
// as NumberToText made it. The zero padding stops where the text would pass 199 characters.
GbkText FormatNumber(double value, std::int32_t places, bool groupThousands) {
    char whole[kWholeTextRoom];
    if (const char* first = FormatFromWhole(value, places, groupThousands, whole))
        return GbkText(std::string_view(first, whole + sizeof whole));

    constexpr std::size_t kMaxLength = 199;
    char buffer[kNumberTextRoom];
    const char* const text = buffer;
    const char* const end = WriteNumberText(RoundNumber(value, places), buffer);
    if (!IsFixedFormDigits(text, end))
        return GbkText(std::string_view(text, end));

    const std::size_t length = static_cast<std::size_t>(end - text);
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    const char* const point = std::find(text, end, '.');
    const bool hasPoint = point != end;
    const std::size_t wholeDigits = static_cast<std::size_t>(point - text) - sign;
    const std::size_t separators = groupThousands ? (wholeDigits - 1) / 3 : 0;

    // A point to append, and zeros up to `places` decimals within the length bound.
    bool appendPoint = false;
    std::size_t zeros = 0;
    if (places > 0) {
        appendPoint = !hasPoint;
        const std::size_t withPoint = length + (appendPoint ? 1 : 0);
        const std::size_t decimals = hasPoint ? static_cast<std::size_t>(end - point - 1) : 0;
        const std::size_t wanted = static_cast<std::size_t>(places);
        if (decimals < wanted) {
            const std::size_t room = kMaxLength - std::min(kMaxLength, withPoint + separators);
            zeros = std::min(wanted - decimals, room);
        }
    }

    // At most 199 characters, or the text with its point and separators when that is longer.
    char formatted[kMaxLength + kNumberTextRoom + 16];
    char* out = std::copy(text, text + sign, formatted);
    out = WriteGrouped(text + sign, wholeDigits, separators, out);
    out = std::copy(point, end, out);
    if (appendPoint)
        *out++ = '.';
    out = std::fill_n(out, zeros, '0');
    return GbkText(std::string_view(formatted, out));
}

}  // namespace velmora
