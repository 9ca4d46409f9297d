// Date-time text and whole-number division, used by the export.
#pragma once

#include <cstdint>

#include "core/gbk_text.hpp"

namespace velmora {

// The quotient rounded to double, fraction dropped. A zero divisor is a fatal error.
double IntegerDivide(double dividend, double divisor);
// The exact remainder with the sign of the dividend. A zero divisor is a fatal error.
double Remainder(double dividend, double divisor);
// A text of one byte, the low 8 bits of the code; empty when they are zero.
GbkText CharFromCode(std::int32_t code);
// Days since 1899-12-30 00:00 local time, in whole seconds.
double CurrentDateTime();
// "2024年5月3日14时5分22秒" and its shorter forms, in GBK: the time is left out from its zero
// parts on ("14时5分", "14时", none at midnight). The value is clamped to 100-01-01 ..
// 9999-12-31 (NaN counts as below) and rounded to the nearest second. A value before day 0
// counts its whole days toward zero and its fraction as the time of day (-1.25 is 1899-12-29
// 06:00). The calendar is the proleptic Gregorian one, computed without time_t.
GbkText DateTimeToText(double value);

}  // namespace velmora
