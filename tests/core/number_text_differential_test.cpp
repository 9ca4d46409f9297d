// NumberToText and TextToNumber against independent computations on millions of values: the
// exact decimal expansion printed by the C library with the two half-up roundings done here on
// its digits, and strtod for the reading.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/conversions.hpp"

namespace velmora {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr int kScale = 20;  // sanitized builds run a twentieth of the values
#else
constexpr int kScale = 1;
#endif

// Adds one to the decimal digit string, carrying; returns true when it overflowed to "1000...".
bool Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    return true;
}

// Rounds the significant digits half up to `count` digits, looking only at the digit after them.
void RoundHalfUp(std::string& digits, int& exponent, std::size_t count) {
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up && Increment(digits))
        ++exponent;
}

std::string ReferenceText(double value) {
    if (value == 0)
        return "0";
    // The exact expansion has at most 767 significant digits. "%.40e" rounds at the 41st; that
    // can change the 18th digit only by a carry out of nines, which leaves zeros behind it, and
    // only a 5 in 18th place is then in doubt (an exact 4 would round down, an exact 9 carried
    // to 0 rounds up either way). Such values are printed exactly.
    char buffer[900];
    std::snprintf(buffer, sizeof buffer, "%.40e", std::fabs(value));
    std::string text = buffer;
    if (text[2 + 16] == '5' &&
        text.substr(2 + 17, 23).find_first_not_of('0') == std::string::npos) {
        std::snprintf(buffer, sizeof buffer, "%.800e", std::fabs(value));
        text = buffer;
    }
    const std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    RoundHalfUp(digits, exponent, 17);
    RoundHalfUp(digits, exponent, 13);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= 13) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

TEST(NumberToTextDifferential, RandomBitPatterns) {
    std::mt19937_64 random(20240503);
    for (int i = 0; i < 1'000'000 / kScale; ++i) {
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value))
            continue;
        ASSERT_EQ(NumberToText(value).bytes(), ReferenceText(value)) << std::hexfloat << value;
    }
}

TEST(NumberToTextDifferential, ValuesOfFewDecimalsAndTheirNeighbours) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digitCount(1, 16);
    std::uniform_int_distribution<int> exponentPick(-30, 30);
    char text[64];
    for (int i = 0; i < 120'000 / kScale; ++i) {
        // A decimal of up to 16 digits; half of them end in 5, a tie at some digit.
        const int count = digitCount(random);
        std::uint64_t digits = random() % 10'000'000'000'000'000ULL;
        for (int k = count; k < 16; ++k)
            digits /= 10;
        if (i % 2 == 0)
            digits = digits / 10 * 10 + 5;
        std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(digits),
                      exponentPick(random));
        double value = std::strtod(text, nullptr);
        if (i % 3 == 0)
            value = -value;
        for (int step = -2; step <= 2; ++step) {
            double neighbour = value;
            for (int s = 0; s < std::abs(step); ++s)
                neighbour = std::nextafter(neighbour, step < 0 ? -INFINITY : INFINITY);
            ASSERT_EQ(NumberToText(neighbour).bytes(), ReferenceText(neighbour))
                << text << " " << step;
        }
    }
}

TEST(NumberToTextDifferential, ExactTiesAtTheSeventeenthDigit) {
    // m x 2^-k with m odd and m x 5^k of exactly 18 digits: the exact decimal value ends in a 5
    // at the 18th significant digit.
    std::mt19937_64 random(11);
    int checked = 0;
    for (int k = 3; k <= 25; ++k) {
        std::uint64_t power = 1;
        for (int i = 0; i < k; ++i)
            power *= 5;
        const std::uint64_t low = (100'000'000'000'000'000ULL + power - 1) / power;
        const std::uint64_t high =
            std::min<std::uint64_t>((1'000'000'000'000'000'000ULL - 1) / power, 1ULL << 53);
        if (low >= high)
            continue;
        for (int i = 0; i < 2'000 / kScale; ++i) {
            const std::uint64_t m = (low + random() % (high - low)) | 1;
            if (m > high)
                continue;
            const double value = std::ldexp(static_cast<double>(m), -k);
            ASSERT_EQ(NumberToText(value).bytes(), ReferenceText(value)) << m << " / 2^" << k;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

// NumberToText takes the shortest digits that read back as the value whenever their digits 14 to
// 17 stay clear of 5000; these values sit on both sides of that line: 17-digit decimals whose
// digits 14 to 17 lie within 60 of 5000, their neighbours, and values next to powers of ten.
TEST(NumberToTextDifferential, ShortestDigitsNearTheRoundingLine) {
    std::mt19937_64 random(12);
    std::uniform_int_distribution<int> exponentPick(-320, 290);  // 1e-304 to 1e306
    char text[64];
    for (int i = 0; i < 100'000 / kScale; ++i) {
        const std::uint64_t head = 1'000'000'000'000 + random() % 9'000'000'000'000;
        const std::uint64_t tail = 4'940 + random() % 121;
        std::snprintf(text, sizeof text, "%llu%04llue%d", static_cast<unsigned long long>(head),
                      static_cast<unsigned long long>(tail), exponentPick(random));
        const double value = std::strtod(text, nullptr);
        for (double neighbour : {std::nextafter(value, 0.0), value, std::nextafter(value, 1e308)})
            ASSERT_EQ(NumberToText(neighbour).bytes(), ReferenceText(neighbour)) << text;
    }
    for (int e = -307; e <= 307; ++e) {
        std::snprintf(text, sizeof text, "1e%d", e);
        double value = std::strtod(text, nullptr);
        for (int step = 0; step < 3; ++step)
            value = std::nextafter(value, 0.0);
        for (int step = 0; step < 6; ++step) {
            ASSERT_EQ(NumberToText(value).bytes(), ReferenceText(value)) << text << " " << step;
            value = std::nextafter(value, 1e308);
        }
        std::snprintf(text, sizeof text, "9.9999999999995e%d", e);
        value = std::strtod(text, nullptr);
        for (double neighbour : {std::nextafter(value, 0.0), value, std::nextafter(value, 1e308)})
            ASSERT_EQ(NumberToText(neighbour).bytes(), ReferenceText(neighbour)) << text;
    }
}

TEST(NumberToTextDifferential, SubnormalsAndTheSmallestNormals) {
    std::mt19937_64 random(13);
    for (int i = 0; i < 100'000 / kScale; ++i) {
        // Exponent field 0 or 1, any mantissa.
        const std::uint64_t bits = (random() & 0x001F'FFFF'FFFF'FFFF) | (random() & 1) << 63;
        const double value = std::bit_cast<double>(bits);
        ASSERT_EQ(NumberToText(value).bytes(), ReferenceText(value)) << std::hexfloat << value;
    }
    for (std::uint64_t bits = 1; bits < 2'000; ++bits) {
        const double value = std::bit_cast<double>(bits);
        ASSERT_EQ(NumberToText(value).bytes(), ReferenceText(value)) << std::hexfloat << value;
    }
}

TEST(NumberToTextDifferential, TextsAreAtMost20Characters) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 200'000 / kScale; ++i)
        ASSERT_LE(NumberToText(std::bit_cast<double>(random())).size(), 20u);
}

std::string RandomDecimal(std::mt19937_64& random, int maxDigits, int maxExponent) {
    std::string text;
    if (random() % 3 == 0)
        text += random() % 2 ? '-' : '+';
    const int whole = static_cast<int>(random() % static_cast<unsigned>(maxDigits + 1));
    const int fraction = static_cast<int>(random() % static_cast<unsigned>(maxDigits + 1));
    for (int i = 0; i < whole; ++i)
        text += static_cast<char>('0' + random() % 10);
    if (fraction > 0 || random() % 2) {
        text += '.';
        for (int i = 0; i < fraction; ++i)
            text += static_cast<char>('0' + random() % 10);
    }
    if (whole + fraction == 0)
        text += '7';
    if (random() % 2) {
        text += random() % 2 ? 'e' : 'E';
        if (random() % 2)
            text += random() % 2 ? '-' : '+';
        text += std::to_string(random() % static_cast<unsigned>(maxExponent + 1));
    }
    return text;
}

void ExpectSameAsStrtod(const std::string& text) {
    char* end = nullptr;
    double expected = std::strtod(text.c_str(), &end);
    // A text that holds no number converts to +0 (C standard); MinGW's strtod gives -0 for
    // "--1", having read the first sign.
    if (end == text.c_str())
        expected = 0.0;
    const double got = TextToNumber(GbkView(text));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << text;
}

TEST(TextToNumberDifferential, ShortDecimalsAgreeWithStrtod) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 1'000'000 / kScale; ++i)
        ExpectSameAsStrtod(RandomDecimal(random, 12, 340));
}

TEST(TextToNumberDifferential, LongDecimalsAgreeWithStrtod) {
    std::mt19937_64 random(6);
    for (int i = 0; i < 20'000 / kScale; ++i)
        ExpectSameAsStrtod(RandomDecimal(random, 1200, 400));
}

// Texts of digits, points and minus signs only, as the short plain reading takes them, around
// its length limit and with second points and minus signs where the number ends.
TEST(TextToNumberDifferential, PlainTextsOfDigitsPointsAndMinusAgreeWithStrtod) {
    for (const char* text : {"1.2.3",
                             "1-2",
                             "-.5",
                             "5.",
                             ".5",
                             "-0",
                             "-",
                             ".",
                             "--1",
                             "-.",
                             "0.-5",
                             "..5",
                             "1..2",
                             "00012.50",
                             "-00",
                             "-0.0001",
                             "9007199254740993",
                             "9007199254740991",
                             "-900719925474099.3",
                             "0.9007199254740993",
                             "1234567890123457",
                             "0.1234567890123456789",
                             "8.000000000000001",
                             "0.0000000000000000000001",
                             "0.00000000000000000000001",
                             "3.0000000000000000000007",
                             "-0.00000000000000000000000000012"})
        ExpectSameAsStrtod(text);
    static const char kAlphabet[] = "0123456789012345678901234567890123456789.-";
    std::mt19937_64 random(10);
    for (int i = 0; i < 300'000 / kScale; ++i) {
        std::string text(1 + random() % 36, ' ');
        for (char& c : text)
            c = kAlphabet[random() % (sizeof kAlphabet - 1)];
        ExpectSameAsStrtod(text);
    }
}

TEST(TextToNumberDifferential, ExponentLetterDAndFullWidthFormsReadTheSame) {
    std::mt19937_64 random(8);
    for (int i = 0; i < 100'000 / kScale; ++i) {
        const std::string text = RandomDecimal(random, 20, 330);
        const double expected = std::strtod(text.c_str(), nullptr);
        std::string withD = text;
        std::string fullWidth;
        for (char& c : withD) {
            if (c == 'e' || c == 'E')
                c = c == 'e' ? 'd' : 'D';
        }
        for (const char c : text) {
            fullWidth += '\xA3';
            fullWidth += static_cast<char>(static_cast<unsigned char>(c) + 0x80);
        }
        ASSERT_EQ(TextToNumber(GbkView(withD)), expected) << withD;
        ASSERT_EQ(TextToNumber(GbkView(fullWidth)), expected) << text;
    }
}

TEST(TextToNumberDifferential, AnyBytesGiveAResult) {
    // Random byte soup biased towards the characters of numbers; the sanitizer build checks
    // that nothing reads out of bounds or overflows.
    static const char kAlphabet[] = "0123456789.+-eEdD \t\xA3\xA1\xB0\x80\xFF";
    std::mt19937_64 random(9);
    for (int i = 0; i < 200'000 / kScale; ++i) {
        std::string text(random() % 40, ' ');
        for (char& c : text)
            c = random() % 4 == 0 ? static_cast<char>(random())
                                  : kAlphabet[random() % (sizeof kAlphabet - 1)];
        const double number = TextToNumber(GbkView(text));
        ASSERT_FALSE(std::isnan(number)) << text;
        (void)ToInteger(GbkView(text));
    }
}

}  // namespace
}  // namespace velmora
