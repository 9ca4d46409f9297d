// The live state of the scale and whether a weight may be taken from it now. ScaleWatch is fed
// each frame with the time it arrived (milliseconds of any steady clock) and asked at a given
// time; it keeps no clock of its own.
//
// The rules:
// - No data: no frame yet, or the last one older than `staleMillis`: an old weight is never
//   shown as current. A gap longer than that also starts the stability count afresh.
// - Overload: the last frame is over or under range.
// - Stable: the last `frames` frames at least, reaching back `minMillis` at least (from the
//   first of them to the last), all within `bandKg` of one another (largest less smallest) and
//   none flagged in motion or out of range by the indicator. Otherwise moving.
// - A weight is taken only when stable, in kilograms, not net (a net weight is not what the
//   truck weighs), not negative, and not within `zeroBandKg` of zero (no truck on the scale).
// - After any weight is taken, the scale must come back within `zeroBandKg` of zero (a frame
//   not out of range) before the next weight, gross or tare, is taken: the truck drove off.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/fixed_decimal.hpp"
#include "core/scale_frames.hpp"

namespace velmora {

// The defaults suit a truck scale of 30 to 150 t with a division of 10 or 20 kg and an
// indicator that sends 5 to 20 frames a second: 5 frames within one 20 kg division over a
// second is a truck standing still with its engine running; 100 kg (five divisions) is "near
// zero", far below any truck yet above mud and snow left on the platform; a second without a
// frame is a port that stopped.
struct StabilitySettings {
    int frames = 5;
    FixedDecimal bandKg = 20.0_fd;
    std::int64_t minMillis = 1000;
    FixedDecimal zeroBandKg = 100.0_fd;
    std::int64_t staleMillis = 1000;
};

enum class LiveState { Stable, Moving, Overload, NoData };
// 稳定, 动态, 超载, 无数据 (UTF-8).
std::string_view LiveStateText(LiveState state);

enum class WeighingKind { Gross, Tare };

enum class TakeRefusal {
    None,
    NoData,
    Overload,
    Moving,
    NotKilograms,
    NetWeight,
    Negative,
    NoTruck,
    NotBackToZero
};

struct TakeDecision {
    bool allowed = false;
    TakeRefusal refusal = TakeRefusal::None;
    std::string reason;  // the operator's message in Chinese (UTF-8); empty when allowed
    ScaleFrame frame;    // the frame the weight would be taken from (the last one)
};

class ScaleWatch {
  public:
    explicit ScaleWatch(StabilitySettings settings = {});

    void feed(const ScaleFrame& frame, std::int64_t nowMillis);
    LiveState state(std::int64_t nowMillis) const;
    // The last frame while it is current (not older than staleMillis).
    std::optional<ScaleFrame> current(std::int64_t nowMillis) const;
    TakeDecision canTake(std::int64_t nowMillis, WeighingKind kind) const;
    // A weight was taken: the next one needs the scale back near zero first.
    void taken(WeighingKind kind);
    // The weight last taken was not used after all (the operator cancelled): no return to zero
    // is needed for it.
    void takeCancelled();
    bool awaitingZero() const { return awaitingZero_; }
    const StabilitySettings& settings() const { return settings_; }

  private:
    struct Reading {
        FixedDecimal kilograms;
        std::int64_t millis = 0;
    };
    TakeDecision judge(std::int64_t nowMillis, WeighingKind kind) const;

    StabilitySettings settings_;
    std::deque<Reading> recent_;
    std::optional<ScaleFrame> last_;
    std::int64_t lastMillis_ = 0;
    bool awaitingZero_ = false;
    bool awaitingBeforeTake_ = false;
};

}  // namespace velmora
