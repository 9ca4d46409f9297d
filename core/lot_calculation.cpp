// PLACEHOLDER: links only; the real calculation replaces it.
#include "core/lot_calculation.hpp"

namespace velmora {
LotResult CalculateLot(const LotInput&) {
    return {};
}
double MoistureDeduction(double, double, double, double, double, double) {
    return 0;
}
}  // namespace velmora
