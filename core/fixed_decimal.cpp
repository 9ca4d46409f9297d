// Exact decimals of four places: reading, writing, whole steps and exact products.
#include "core/fixed_decimal.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/conversions.hpp"

namespace velmora {
namespace {

// An unsigned whole number of 160 bits in 32-bit limbs, least significant first: enough for a
// product below 2^128 and the rounding term added to it.
struct Wide {
    std::array<std::uint32_t, 5> limbs{};

    // Multiplies by a factor below 2^32; false when the result no longer fits.
    bool multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            // At most (2^32 - 1)^2 + 2^32 - 1, which is below 2^64, so a limb times the factor
            // plus the carry never wraps.
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        return carry == 0;
    }
    // On false the value is left partly multiplied, so the caller has to drop it.
    bool multiply(std::uint64_t factor) {
        // factor = high * 2^32 + low: this * low + (this * high) * 2^32.
        Wide high = *this;
        // The high product moves up one limb in the loop below, so its top limb has to be zero or
        // it would be lost.
        if (!multiply(static_cast<std::uint32_t>(factor)) ||
            !high.multiply(static_cast<std::uint32_t>(factor >> 32)) || high.limbs.back() != 0)
            return false;
        std::uint64_t carry = 0;
        for (std::size_t i = 1; i < limbs.size(); ++i) {
            const std::uint64_t sum = std::uint64_t{limbs[i]} + high.limbs[i - 1] + carry;
            limbs[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        return carry == 0;
    }
    bool add(const Wide& other) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            const std::uint64_t sum = std::uint64_t{limbs[i]} + other.limbs[i] + carry;
            limbs[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        return carry == 0;
    }
    // Compares from the most significant limb down, so the first difference decides; equal values
    // give false.
    bool less(const Wide& other) const {
        for (std::size_t i = limbs.size(); i-- > 0;) {
            if (limbs[i] != other.limbs[i])
                return limbs[i] < other.limbs[i];
        }
        return false;
    }
    // Subtracts a value no larger than this one.
    void subtract(const Wide& other) {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            // Taken in 64 bits because a limb of 2^32 - 1 plus a borrow is 2^32, which would wrap
            // to 0 in 32 bits.
            const std::uint64_t taken = std::uint64_t{other.limbs[i]} + borrow;
            borrow = limbs[i] < taken ? 1 : 0;
            limbs[i] =
                static_cast<std::uint32_t>((std::uint64_t{limbs[i]} + (borrow << 32)) - taken);
        }
    }
    // Divides by a divisor below 2^32, dropping the remainder.
    void divide(std::uint32_t divisor) {
        std::size_t top = limbs.size();
        while (top > 0 && limbs[top - 1] == 0)
            --top;
        std::uint64_t remainder = 0;
        // Long division from the top limb down. The remainder stays below the divisor, so each
        // quotient fits in 32 bits; the zero limbs skipped above would only give zeros.
        for (std::size_t i = top; i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
    }
    static Wide FromUnsigned(std::uint64_t value) {
        Wide wide;
        wide.limbs[0] = static_cast<std::uint32_t>(value);
        wide.limbs[1] = static_cast<std::uint32_t>(value >> 32);
        return wide;
    }
    // 10^power for power from 0 to 38.
    static Wide PowerOfTen(int power) {
        if (power <= 19)
            return FromUnsigned(kPowersOfTen[static_cast<std::size_t>(power)]);
        Wide value = FromUnsigned(kPowersOfTen[19]);
        // The result can go unchecked: the largest, 10^19 * 10^19 = 10^38, is below 2^127.
        value.multiply(kPowersOfTen[static_cast<std::size_t>(power - 19)]);
        return value;
    }
    static constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
        std::array<std::uint64_t, 20> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i)
            powers[i] = powers[i - 1] * 10;
        return powers;
    }();
};

// Negates in unsigned arithmetic, so the lowest int64 value gives 2^63, where negating the signed
// value would overflow.
std::uint64_t Magnitude(std::int64_t value) {
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
}

// ScaledSum in 64 bits where every product stays below 2^60 and 10^p fits: the common case of a
// lot's weights and percentages. Empty where it does not apply.
std::optional<std::int64_t> NarrowScaledSum(
    std::initializer_list<std::initializer_list<std::int64_t>> terms, int powerOfTen) {
    constexpr std::uint64_t kNarrowLimit = std::uint64_t{1} << 60;
    // At most four terms of at most 2^60 each keep the signed sum within 2^62, and 10^18 is below
    // 2^60, so doubling the remainder further down cannot overflow either.
    if (powerOfTen > 18 || terms.size() > 4)
        return std::nullopt;
    std::int64_t sum = 0;
    for (const std::initializer_list<std::int64_t>& factors : terms) {
        bool negative = false;
        std::uint64_t product = 1;
        for (const std::int64_t factor : factors) {
            negative = negative != (factor < 0);
            const std::uint64_t magnitude = Magnitude(factor);
            // Dividing the limit tests the product before it is formed; a zero factor is let
            // through, as it cannot be divided by.
            if (magnitude != 0 && product > kNarrowLimit / magnitude)
                return std::nullopt;
            product *= magnitude;
        }
        const auto term = static_cast<std::int64_t>(product);
        sum += negative ? -term : term;
    }
    const std::uint64_t magnitude = Magnitude(sum);
    const std::uint64_t divisor = Wide::kPowersOfTen[static_cast<std::size_t>(powerOfTen)];
    std::uint64_t quotient = magnitude / divisor;
    // Rounds half away from zero on the magnitude, the sign coming back afterwards: -25 with power
    // 1 gives quotient 2 and remainder 5, 2 * 5 >= 10 raises it to 3, and the result is -3.
    if (2 * (magnitude % divisor) >= divisor)
        ++quotient;
    const auto result = static_cast<std::int64_t>(quotient);
    return sum < 0 ? -result : result;
}

}  // namespace

std::optional<FixedDecimal> ReadFixedDecimal(GbkView text) {
    // A plain decimal of at most 13 significant digits reads and shows as itself: taken as it
    // is, without the trip through a double.
    if (const std::optional<FixedDecimal> plain = ParseFixedDecimal(text.bytes())) {
        const std::string_view bytes = text.bytes();
        int significant = 0;
        bool leading = true;
        for (const char c : bytes) {
            // '-', '.' and '0' all sort before '1', so this passes over the sign, leading zeros
            // and a leading point: "-0.0650" counts 3 digits. Trailing zeros count.
            if (c < '1' && leading)
                continue;
            leading = false;
            significant += c >= '0' && c <= '9' ? 1 : 0;
        }
        if (significant <= 13)
            return plain;
    }
    // Reached by texts the plain parser refuses as well as by longer ones. The number's shown text
    // has to parse in turn, so an exponent or a fifth decimal there gives an empty result.
    const double number = TextToNumber(text);
    if (!std::isfinite(number))
        return std::nullopt;
    return ParseFixedDecimal(NumberToText(number).bytes());
}

std::string FixedDecimalText(FixedDecimal value) {
    const std::uint64_t magnitude = Magnitude(value.units());
    const auto scale = static_cast<std::uint64_t>(FixedDecimal::kScale);
    // The sign comes from the units, since a whole part of 0 would lose it for -0.65.
    std::string text = value.units() < 0 ? "-" : "";
    text += std::to_string(magnitude / scale);
    std::uint64_t fraction = magnitude % scale;
    if (fraction != 0) {
        // Adding the scale keeps the leading zeros: 500 becomes 10500, then "0500", then "05". The
        // fraction is not zero here, so a digit always remains.
        std::string digits = std::to_string(fraction + scale).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.' + digits;
    }
    return text;
}

std::int64_t CountFullSteps(FixedDecimal distance, FixedDecimal step) {
    if (distance.units() <= 0 || step.units() <= 0)
        return 0;
    return distance.units() / step.units();
}

std::optional<std::int64_t> ScaledSum(
    std::initializer_list<std::initializer_list<std::int64_t>> terms, int powerOfTen) {
    if (powerOfTen < 0 || powerOfTen > 38)
        return std::nullopt;
    if (const std::optional<std::int64_t> narrow = NarrowScaledSum(terms, powerOfTen))
        return narrow;
    // The terms of each sign added apart, then the smaller sum taken from the larger.
    Wide positive;
    Wide negative;
    for (const std::initializer_list<std::int64_t>& factors : terms) {
        bool termNegative = false;
        Wide product;
        product.limbs[0] = 1;
        for (const std::int64_t factor : factors) {
            termNegative = termNegative != (factor < 0);
            // Keeps every partial product below 2^128. The test runs after each factor, so a
            // product that grows too large is refused even when a later factor is zero.
            if (!product.multiply(Magnitude(factor)) || product.limbs[4] != 0)
                return std::nullopt;
        }
        if (!(termNegative ? negative : positive).add(product) || positive.limbs[4] != 0 ||
            negative.limbs[4] != 0)
            return std::nullopt;
    }
    const bool resultNegative = positive.less(negative);
    Wide magnitude = resultNegative ? negative : positive;
    magnitude.subtract(resultNegative ? positive : negative);
    // Half away from zero: floor((2 * |sum| + 10^p) / (2 * 10^p)).
    if (!magnitude.multiply(std::uint32_t{2}) || !magnitude.add(Wide::PowerOfTen(powerOfTen)))
        return std::nullopt;
    // By 2 * 10^p in pieces below 2^32: 2 * 10^9 first, then 10^9 at a time.
    int left = powerOfTen;
    const int first = left < 9 ? left : 9;
    magnitude.divide(
        static_cast<std::uint32_t>(2 * Wide::kPowersOfTen[static_cast<std::size_t>(first)]));
    // Power 20 divides by 2 * 10^9, then 10^9, then 10^2. Dropping the remainder at each step
    // gives the same floor as one division by the whole divisor.
    for (left -= first; left > 0; left -= 9)
        magnitude.divide(static_cast<std::uint32_t>(
            Wide::kPowersOfTen[static_cast<std::size_t>(left < 9 ? left : 9)]));
    // The magnitude has to be below 2^63, so the cast is exact and the negation cannot overflow;
    // -2^63 itself is refused.
    if (magnitude.limbs[2] != 0 || magnitude.limbs[3] != 0 || magnitude.limbs[4] != 0 ||
        (magnitude.limbs[1] & 0x80000000u) != 0)
        return std::nullopt;
    const auto result =
        static_cast<std::int64_t>((std::uint64_t{magnitude.limbs[1]} << 32) | magnitude.limbs[0]);
    return resultNegative ? -result : result;
}

std::optional<std::int64_t> ScaledProduct(std::initializer_list<std::int64_t> factors,
                                          int powerOfTen) {
    // A single term, so the same limits and rounding hold: 1.5 * 2.5 as {15000, 25000} with power
    // 4 is 375000000 / 10000 = 37500 units, or 3.75.
    return ScaledSum({factors}, powerOfTen);
}

}  // namespace velmora
