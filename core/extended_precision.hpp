// The steps of the calculation that are formed with a 64-bit mantissa and then rounded to double.
//
// What the code needs of `long double`: a 64-bit mantissa (the x87 extended format of x86-64
// Linux and of MinGW-w64 on Windows; MSVC's long double is only a double and is refused), an
// exponent range at least as wide as double's (so a product of two doubles never overflows before
// it is rounded to double), and conversion to double rounding to nearest, ties to even, with values
// beyond the double range becoming infinities (IEEE 754).
#pragma once

#include <limits>

namespace velmora {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the calculation needs long double with a 64-bit mantissa (x86-64 extended): "
              "build with GCC or Clang (MinGW-w64 on Windows), not MSVC");
static_assert(std::numeric_limits<long double>::max_exponent >=
                  2 * std::numeric_limits<double>::max_exponent,
              "long double must hold any product of two doubles");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<long double>::is_iec559,
              "the calculation needs IEEE 754 arithmetic");

using Extended = long double;

// Rounds an extended value to double (to nearest, ties to even).
inline double ToDouble(Extended value) {
    return static_cast<double>(value);
}

// The tolerance of every comparison of reals: the double nearest to 1e-7.
inline constexpr double kTolerance = 1e-7;

}  // namespace velmora
