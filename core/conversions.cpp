// PLACEHOLDER: quick versions so that the tree links; the exact rules replace them.
#include "core/conversions.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmora {

double TextToNumber(std::string_view text) {
    return std::strtod(std::string(text).c_str(), nullptr);
}
double TextToNumber(double value) {
    return value;
}
double TextToNumber(std::int32_t value) {
    return value;
}
std::int32_t ToInteger(std::string_view text) {
    return static_cast<std::int32_t>(std::strtol(std::string(text).c_str(), nullptr, 10));
}
std::int32_t ToInteger(double value) {
    return TruncateToInteger(value);
}
std::int32_t TruncateToInteger(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
}
double RoundNumber(double value, std::int32_t places) {
    if (value == 0 || !std::isfinite(value))
        return value;
    double p = std::pow(10.0, places);
    double a = std::fabs(value) * p + 1e-12;
    double w = std::floor(a);
    if (a - w >= 0.5)
        w += 1;
    return std::copysign(w / p, value);
}
std::string NumberToText(double value) {
    if (value == 0)
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.13g", value);
    return buf;
}
std::string NumberToText(std::int32_t value) {
    return std::to_string(value);
}
std::string NumberToText(std::string_view text) {
    return std::string(text);
}
std::string NumberToText(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (auto b : bytes) {
        if (b == 0)
            break;
        out.push_back(static_cast<char>(b));
    }
    return out;
}
std::string FormatNumber(double value, std::int32_t places, bool groupThousands) {
    (void)groupThousands;
    std::string s = NumberToText(RoundNumber(value, places));
    if (places > 0) {
        auto dot = s.find('.');
        if (dot == std::string::npos) {
            s += '.';
            dot = s.size() - 1;
        }
        while (static_cast<std::int32_t>(s.size() - dot - 1) < places)
            s += '0';
    }
    return s;
}
int CompareText(std::string_view first, std::string_view second) {
    return first.compare(second);
}
std::string JoinTexts(std::initializer_list<std::string_view> texts) {
    std::string out;
    for (auto t : texts)
        out += t;
    return out;
}

}  // namespace velmora
