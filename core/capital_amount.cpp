// Amounts in Chinese capital numerals.
#include "core/capital_amount.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {
namespace {

// UTF-8 texts of the numerals and units.
constexpr std::array<std::string_view, 10> kDigits = {
    "\xE9\x9B\xB6",  // 零
    "\xE5\xA3\xB9",  // 壹
    "\xE8\xB4\xB0",  // 贰
    "\xE5\x8F\x81",  // 叁
    "\xE8\x82\x86",  // 肆
    "\xE4\xBC\x8D",  // 伍
    "\xE9\x99\x86",  // 陆
    "\xE6\x9F\x92",  // 柒
    "\xE6\x8D\x8C",  // 捌
    "\xE7\x8E\x96",  // 玖
};
// The units within a section of four digits: ones, 拾, 佰, 仟.
constexpr std::array<std::string_view, 4> kSmallUnits = {"", "\xE6\x8B\xBE", "\xE4\xBD\xB0",
                                                         "\xE4\xBB\x9F"};
constexpr std::string_view kZero = kDigits[0];
constexpr std::string_view kWan = "\xE4\xB8\x87";    // 万
constexpr std::string_view kYi = "\xE4\xBA\xBF";     // 亿
constexpr std::string_view kJiao = "\xE8\xA7\x92";   // 角
constexpr std::string_view kFen = "\xE5\x88\x86";    // 分
constexpr std::string_view kWhole = "\xE6\x95\xB4";  // 整
constexpr std::string_view kMinus = "\xE8\xB4\x9F";  // 负

// Whole parts of up to 16 digits: up to 9999万9999亿 (the 亿 section is itself counted in 万).
constexpr std::size_t kMostWholeDigits = 16;

// Whether the whole part has a digit other than 0 at a position (counted from the ones, 0 up)
// in [from, to).
bool AnyDigitIn(std::string_view whole, std::size_t from, std::size_t to) {
    for (std::size_t p = from; p < to && p < whole.size(); ++p) {
        if (whole[whole.size() - 1 - p] != '0')
            return true;
    }
    return false;
}

// The whole part (digits without leading zeros, not "0") in capitals, without 元.
std::string WholeInCapitals(std::string_view whole) {
    std::string text;
    bool zeroPending = false;  // zeros seen since the last written digit
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const std::size_t position = whole.size() - 1 - i;
        const int digit = whole[i] - '0';
        if (digit == 0) {
            zeroPending = true;  // the first digit is never 0
        } else {
            if (zeroPending)
                text += kZero;
            zeroPending = false;
            text += kDigits[static_cast<std::size_t>(digit)];
            text += kSmallUnits[position % 4];
        }
        if (position == 8 && AnyDigitIn(whole, 8, 16)) {
            text += kYi;
            zeroPending = false;  // zeros that end the section need no 零
        } else if ((position == 4 || position == 12) && AnyDigitIn(whole, position, position + 4)) {
            text += kWan;
            zeroPending = false;
        }
    }
    return text;
}

}  // namespace

CapitalAmount CapitalAmountText(const ExactDecimal& amount) {
    CapitalAmount result;
    // Digits of the amount in 分, with any further decimals after them.
    const ExactDecimal inFen = amount.withAtLeastDecimals(2);
    const auto decimals = static_cast<std::size_t>(inFen.decimals());
    std::string digits = inFen.digits();
    if (digits.size() < decimals + 1)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    const std::size_t fenEnd = digits.size() - (decimals - 2);
    if (digits.find_first_not_of('0', fenEnd) != std::string::npos) {
        result.fault = CapitalAmountFault::FinerThanFen;
        return result;
    }
    std::string_view whole = std::string_view(digits).substr(0, fenEnd - 2);
    const std::size_t firstDigit = whole.find_first_not_of('0');
    whole = firstDigit == std::string_view::npos ? std::string_view() : whole.substr(firstDigit);
    if (whole.size() > kMostWholeDigits) {
        result.fault = CapitalAmountFault::TooLarge;
        return result;
    }
    const int jiao = digits[fenEnd - 2] - '0';
    const int fen = digits[fenEnd - 1] - '0';

    if (whole.empty() && jiao == 0 && fen == 0) {
        result.text = std::string(kZero) + std::string(kYuanUtf8) + std::string(kWhole);  // 零元整
        return result;
    }
    std::string& text = result.text;
    if (amount.negative())
        text += kMinus;
    if (!whole.empty()) {
        text += WholeInCapitals(whole);
        text += kYuanUtf8;
    }
    if (jiao != 0) {
        text += kDigits[static_cast<std::size_t>(jiao)];
        text += kJiao;
    } else if (fen != 0 && !whole.empty()) {
        text += kZero;
    }
    if (fen != 0) {
        text += kDigits[static_cast<std::size_t>(fen)];
        text += kFen;
    } else {
        text += kWhole;
    }
    return result;
}

CapitalAmount CapitalAmountText(std::string_view amountText, std::string_view unit) {
    const DecimalReading reading = ReadDecimalText(amountText, unit);
    if (!reading.ok()) {
        CapitalAmount result;
        result.fault = CapitalAmountFault::NotADecimal;
        return result;
    }
    return CapitalAmountText(reading.value);
}

}  // namespace velmora
