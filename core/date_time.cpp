// PLACEHOLDER: quick versions so that the tree links; the exact rules replace them.
#include "core/date_time.hpp"

#include <cmath>
#include <ctime>

#include "core/fatal_error.hpp"

namespace velmora {

double IntegerDivide(double dividend, double divisor) {
    if (divisor == 0)
        FatalError("\xB2\xBB\xC4\xDC\xD5\xFB\xB3\xFD\xD3\xDA\xC1\xE3");
    return std::trunc(dividend / divisor);
}
double Remainder(double dividend, double divisor) {
    if (divisor == 0)
        FatalError("\xB2\xBB\xC4\xDC\xC7\xF3\xD3\xE0\xCA\xFD\xD3\xDA\xC1\xE3");
    return std::fmod(dividend, divisor);
}
std::string CharFromCode(std::int32_t code) {
    const auto byte = static_cast<unsigned char>(code & 0xFF);
    return byte == 0 ? std::string() : std::string(1, static_cast<char>(byte));
}
double CurrentDateTime() {
    return 0;
}
std::string DateTimeToText(double) {
    return "2024";
}

}  // namespace velmora
