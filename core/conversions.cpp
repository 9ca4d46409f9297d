// Texts to numbers, reals to whole numbers, and the small text operations.
#include "core/conversions.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "core/full_width.hpp"
#include "core/powers_of_ten.hpp"

namespace velmora {
namespace {

using detail::IsDigit;
using detail::ReadFolded;
using detail::SkipWhiteSpaceAndSign;

// Significant digits kept for the conversion. A nonzero digit beyond them is kept as one
// "sticky" digit. The midpoint between two adjacent doubles has at most 767 significant digits,
// so a value cut after 800 digits with a sticky digit rounds exactly like the full value.
constexpr int kMaxDigits = 800;
// Counts (digits before the point, zeros after it, the exponent) saturate here: far beyond
// the range in which a value can still be a finite nonzero double, and far from overflow.
constexpr std::int64_t kCountLimit = std::int64_t{1} << 50;
// A value 0.d1d2... x 10^E with E above this is an infinity, with E below the negative a zero.
constexpr std::int64_t kExponentLimit = 400;

std::int64_t SaturatingAdd(std::int64_t count, std::int64_t increment) {
    return std::min(count + increment, kCountLimit);
}

// A short text of digits, points and minus signs only, beginning with a digit, a point or a
// minus: no white space, "+", exponent, zero byte or full-width character.
bool IsShortPlainDecimal(std::string_view text) {
    constexpr std::size_t kShortLength = 32;
    if (text.empty() || text.size() > kShortLength)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; });
}

// The number a short plain decimal begins with ("14.5", "-0.25"; a second point or minus ends
// it), when it has at most 16 digits and they make a whole number m below 2^53: then m and
// 10^decimals are exact doubles and their quotient, correctly rounded, is the double nearest
// to the decimal value. False when the text is beyond that or holds no digit.
bool ReadSmallPlainDecimal(std::string_view text, double& value) {
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        ++i;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        // At most 16 digits (so at most 16 decimals): no overflow, and 2^53 is checked below.
        if (++count > 16)
            return false;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        decimals += point ? 1 : 0;
    }
    if (count == 0 || digits >= kExactLimit)
        return false;
    const double magnitude = static_cast<double>(digits) / detail::kDoublePowers[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// std::from_chars for double, except where the value is one correctly rounded operation on
// exact operands: a significand of at most 19 digits below 2^53 times or divided by an exact
// power of ten (10^0 to 10^22; for larger exponents 10^22 times a whole number that keeps the
// significand below 2^53). That double is formed here. It is the nearest double, as
// std::from_chars gives, but a standard library built for the x87 forms it in 80-bit
// registers and rounds it twice, which can miss the nearest double by one unit in the last
// place; the program's own double arithmetic is SSE2 on every target.
std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    constexpr int kMaxSignificant = 19;
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    std::uint64_t significand = 0;
    int significant = 0;
    int exponent = 0;
    bool anyDigit = false;
    bool dropped = false;
    auto take = [&](char c, bool afterPoint) {
        anyDigit = true;
        if (significand == 0 && c == '0') {
            exponent -= afterPoint ? 1 : 0;
            return;
        }
        if (significant == kMaxSignificant) {
            // Beyond the kept digits a zero only scales the value; any other digit ends the
            // short way.
            dropped = dropped || c != '0';
            exponent += afterPoint ? 0 : 1;
            return;
        }
        significand = significand * 10 + static_cast<std::uint64_t>(c - '0');
        ++significant;
        exponent -= afterPoint ? 1 : 0;
    };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (; p != last && isDigit(*p); ++p)
        take(*p, false);
    if (p != last && *p == '.')
        for (++p; p != last && isDigit(*p); ++p)
            take(*p, true);
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool negativeExponent = q != last && *q == '-';
        if (q != last && (*q == '-' || *q == '+'))
            ++q;
        if (q != last && isDigit(*q)) {
            int written = 0;
            for (; q != last && isDigit(*q); ++q)
                written = std::min(written * 10 + (*q - '0'), 100'000);
            exponent += negativeExponent ? -written : written;
            p = q;
        }
    }
    // Trailing zeros of the significand go to the exponent ("2500" is 25 x 10^2).
    while (significand != 0 && significand % 10 == 0) {
        significand /= 10;
        ++exponent;
    }
    if (!anyDigit || dropped || significand == 0 || significand > kExactLimit)
        return std::from_chars(first, last, value);

    const auto& powers = detail::kDoublePowers;
    constexpr int kMaxPower = 22;
    static_assert(detail::kDoublePowers.size() == kMaxPower + 1);
    double magnitude = 0;
    if (exponent >= -kMaxPower && exponent < 0) {
        magnitude = static_cast<double>(significand) / powers[static_cast<std::size_t>(-exponent)];
    } else if (exponent >= 0 && exponent <= kMaxPower) {
        magnitude = static_cast<double>(significand) * powers[static_cast<std::size_t>(exponent)];
    } else if (exponent > kMaxPower && exponent - kMaxPower < kMaxSignificant) {
        // Whole-number scaling first, exact while it stays below 2^53.
        for (int extra = exponent - kMaxPower; extra > 0; --extra) {
            significand *= 10;
            if (significand > kExactLimit)
                return std::from_chars(first, last, value);
        }
        magnitude = static_cast<double>(significand) * powers[kMaxPower];
    } else {
        return std::from_chars(first, last, value);
    }
    value = negative ? -magnitude : magnitude;
    return {p, std::errc()};
}

}  // namespace

double TextToNumber(GbkView gbk) {
    const std::string_view text = gbk.bytes();
    // Short plain texts such as "14.5" and "-0.25" are read without rebuilding them: directly as
    // above, or by std::from_chars, which reads the same prefix as the reader below (a minus,
    // digits with at most one point, at least one digit; a second point or minus ends it) and
    // gives the nearest double to it, so the result is the same. Texts it refuses ("-", ".",
    // "--1") and values beyond the range go the long way.
    if (IsShortPlainDecimal(text)) {
        double value = 0;
        if (ReadSmallPlainDecimal(text, value))
            return value;
        const auto result = ReadDouble(text.data(), text.data() + text.size(), value);
        if (result.ec == std::errc())
            return value;
    }

    const auto* pos = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = pos + text.size();
    bool negative = false;
    int c = SkipWhiteSpaceAndSign(pos, end, negative);

    // The number is rebuilt as "0.<significant digits>e<exponent>" for std::from_chars.
    char buffer[kMaxDigits + 32] = {'0', '.'};
    char* const digits = buffer + 2;
    int digitCount = 0;
    bool sticky = false;
    bool anyDigit = false;
    std::int64_t wholeDigits = 0;   // significant digits before the point
    std::int64_t leadingZeros = 0;  // zeros after the point before the first significant digit
    auto takeDigit = [&](int digit) {
        if (digitCount < kMaxDigits)
            digits[digitCount++] = static_cast<char>(digit);
        else if (digit != '0')
            sticky = true;
    };
    for (; IsDigit(c); c = ReadFolded(pos, end)) {
        anyDigit = true;
        if (digitCount == 0 && c == '0')
            continue;
        takeDigit(c);
        wholeDigits = SaturatingAdd(wholeDigits, 1);
    }
    if (c == '.') {
        for (c = ReadFolded(pos, end); IsDigit(c); c = ReadFolded(pos, end)) {
            anyDigit = true;
            if (digitCount == 0 && c == '0')
                leadingZeros = SaturatingAdd(leadingZeros, 1);
            else
                takeDigit(c);
        }
    }
    if (!anyDigit)
        return 0.0;

    std::int64_t exponent = 0;
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        int e = ReadFolded(pos, end);
        bool negativeExponent = false;
        if (e == '+' || e == '-') {
            negativeExponent = e == '-';
            e = ReadFolded(pos, end);
        }
        // Without a digit the letter is not part of the number and the exponent stays 0.
        for (; IsDigit(e); e = ReadFolded(pos, end))
            exponent = std::min(exponent * 10 + (e - '0'), kCountLimit);
        if (negativeExponent)
            exponent = -exponent;
    }

    const double zero = negative ? -0.0 : 0.0;
    if (digitCount == 0)
        return zero;
    const double infinity = negative ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    const std::int64_t scale = (wholeDigits > 0 ? wholeDigits : -leadingZeros) + exponent;
    if (scale > kExponentLimit)
        return infinity;
    if (scale < -kExponentLimit)
        return zero;
    if (sticky)
        digits[digitCount++] = '1';
    char* out = digits + digitCount;
    *out++ = 'e';
    out = std::to_chars(out, buffer + sizeof buffer, scale).ptr;

    double magnitude = 0;
    const auto result = ReadDouble(buffer, out, magnitude);
    if (result.ec == std::errc::result_out_of_range)
        return scale > 0 ? infinity : zero;
    return negative ? -magnitude : magnitude;
}

double TextToNumber(double value) {
    return value;
}

double TextToNumber(std::int32_t value) {
    return value;
}

std::int32_t ToInteger(GbkView gbk) {
    const std::string_view text = gbk.bytes();
    const auto* pos = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = pos + text.size();
    bool negative = false;
    int c = SkipWhiteSpaceAndSign(pos, end, negative);
    // Unsigned arithmetic wraps modulo 2^32, which is the rule for long digit strings.
    std::uint32_t whole = 0;
    for (; IsDigit(c); c = ReadFolded(pos, end))
        whole = whole * 10u + static_cast<std::uint32_t>(c - '0');
    if (negative)
        whole = 0u - whole;
    return static_cast<std::int32_t>(whole);
}

std::int32_t ToInteger(double value) {
    return TruncateToInteger(value);
}

std::int32_t TruncateToInteger(double value) {
    // NaN fails the comparison too. Within +-2^63 the cast to int64 is exact truncation.
    if (!(std::fabs(value) < 9223372036854775808.0))
        return 0;
    const auto whole = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

GbkText NumberToText(std::int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return GbkText(std::string_view(buffer, result.ptr));
}

GbkText NumberToText(GbkView text) {
    return GbkText(text);
}

GbkText NumberToText(std::span<const std::uint8_t> bytes) {
    const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return GbkText(std::string(bytes.begin(), zero));
}

int CompareText(GbkView firstText, GbkView secondText) {
    const std::string_view first = firstText.bytes();
    const std::string_view second = secondText.bytes();
    const std::size_t common = std::min(first.size(), second.size());
    if (common > 0) {
        // memcmp compares as unsigned char.
        const int order = std::memcmp(first.data(), second.data(), common);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    if (first.size() == second.size())
        return 0;
    return first.size() < second.size() ? -1 : 1;
}

GbkText JoinTexts(std::initializer_list<GbkView> texts) {
    std::size_t length = 0;
    for (const GbkView text : texts)
        length += text.size();
    std::string joined;
    joined.reserve(length);
    for (const GbkView text : texts)
        joined.append(text.bytes());
    return GbkText(std::move(joined));
}

}  // namespace velmora
