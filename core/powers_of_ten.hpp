// Tables of powers of ten for the conversions.
#pragma once

#include <array>
#include <cstddef>

namespace velmora::detail {

// 10^0 .. 10^(N - 1) in the type T.
template <typename T, std::size_t N>
constexpr std::array<T, N> PowersOfTen() {
    std::array<T, N> powers{};
    T power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}

// 10^0 .. 10^22, all exact doubles.
inline constexpr auto kDoublePowers = PowersOfTen<double, 23>();

}  // namespace velmora::detail
