// A weight as the weighbridge's windows hand it on: the kilograms as the calculator's weight
// field takes them, and where they came from. A weight from the scale keeps the indicator's raw
// frame and the time it was taken; a typed weight has neither.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "core/scale_stability.hpp"

namespace velmora {

enum class WeightOrigin {
    Typed,  // typed by the operator
    Scale   // taken from the scale's indicator, stable
};

struct TakenWeight {
    QString kilograms;  // "36540"
    WeightOrigin origin = WeightOrigin::Typed;
    QByteArray rawFrame;  // the indicator's frame, as received; empty when typed
    QDateTime takenAt;    // when it was taken from the scale; invalid when typed
};

// The ledger's key of an origin: "scale" or "typed".
inline const char* OriginKey(WeightOrigin origin) {
    return origin == WeightOrigin::Scale ? "scale" : "typed";
}

// Takes the scale's current weight as a gross or a tare when it may be taken (stable, back to
// zero between trucks), or gives none and says why in `why`.
using WeightSource = std::function<std::optional<TakenWeight>(WeighingKind kind, QString* why)>;

}  // namespace velmora
