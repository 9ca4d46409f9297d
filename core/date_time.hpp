// Date-time text and whole-number division, used by the export.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// The quotient rounded to double, fraction dropped. A zero divisor is a fatal error.
double IntegerDivide(double dividend, double divisor);
// The exact remainder with the sign of the dividend. A zero divisor is a fatal error.
double Remainder(double dividend, double divisor);
// A text of one byte, the low 8 bits of the code; empty when they are zero.
std::string CharFromCode(std::int32_t code);
// Days since 1899-12-30 00:00 local time, in whole seconds.
double CurrentDateTime();
// "2024年5月3日14时5分22秒" and its shorter forms (GBK).
std::string DateTimeToText(double value);

}  // namespace velmora
