// Exact decimals in test failures as their text ("1336.5"), not as bytes.
#pragma once

#include <ostream>

#include "core/fixed_decimal.hpp"

namespace velmora {

inline void PrintTo(FixedDecimal value, std::ostream* os) {
    *os << FixedDecimalText(value);
}

}  // namespace velmora
