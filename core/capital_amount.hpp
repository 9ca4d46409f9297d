// An amount of money in Chinese capital numerals (人民币大写), as written on a settlement slip:
// 27,142.50元 is 贰万柒仟壹佰肆拾贰元伍角整. UTF-8 text in and out: the slip that writes it is
// Unicode throughout.
#pragma once

#include <string>
#include <string_view>

#include "core/decimal_sum.hpp"

namespace velmora {

enum class CapitalAmountFault {
    None,
    NotADecimal,   // the text holds no plain decimal (see ReadDecimalText)
    FinerThanFen,  // a digit other than 0 after the second decimal: 12.345, 0.001
    TooLarge,      // 10^16 yuan (一亿亿) or more
};

struct CapitalAmount {
    std::string text;  // UTF-8; empty unless fault is None
    CapitalAmountFault fault = CapitalAmountFault::None;
    bool ok() const { return fault == CapitalAmountFault::None; }
};

// The amount in capital numerals, the way banks write them:
//   - digits 零壹贰叁肆伍陆柒捌玖, units 拾佰仟 within a section of four digits, the sections
//     closed by 万, 亿 and 万亿 (12345亿 is 壹万贰仟叁佰肆拾伍亿); 拾 always with its digit
//     (10 is 壹拾元整);
//   - one 零 for each run of zeros that lies between two written digits of the whole part,
//     also when the run reaches over a 万 or 亿 (10005 is 壹万零伍, 100000001 is 壹亿零壹);
//     zeros that end a section are taken up by the section's 万 or 亿 and give no 零
//     (107000 is 壹拾万柒仟, 150000 is 壹拾伍万);
//   - then 元 when the whole part is not zero; 角 and 分 for the decimals: 零 before 分 when 角
//     is 0 after a whole part (10.05 is 壹拾元零伍分), none without one (0.05 is 伍分);
//   - 整 after 元 when there is neither 角 nor 分, after 角 when there is no 分, never after 分;
//   - 零元整 for zero; 负 in front of a negative amount.
// Decimals beyond the second are accepted only as zeros (12.500 is 壹拾贰元伍角整); anything
// finer than 1 分 is refused, never rounded.
CapitalAmount CapitalAmountText(const ExactDecimal& amount);

// The same for an amount text as shown: read with ReadDecimalText, so "27,142.50元" (UTF-8 元 as
// the unit by default), "27142.5" and "-15" are read, "1.#INF元" is refused as NotADecimal.
CapitalAmount CapitalAmountText(std::string_view amountText, std::string_view unit = kYuanUtf8);

}  // namespace velmora
