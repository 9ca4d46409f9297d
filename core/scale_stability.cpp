/*
 * Turns a stream of scale frames into a live state and a decision on whether a weight may be
 * taken. Each feed stores the last frame with its arrival time and updates recent_, the run of
 * readings whose length and spread state judges. The decision builds on that state, then tests the
 * last frame itself and the wait for zero. The caller reports a weight it used through taken,
 * which starts that wait; a later feed near zero ends it, and takeCancelled puts back the earlier
 * value.
 */
#include "core/scale_stability.hpp"

#include <algorithm>

namespace velmora {
namespace {

FixedDecimal Magnitude(FixedDecimal value) {
    return value < FixedDecimal{} ? -value : value;
}

std::string_view KindWord(WeighingKind kind) {
    return kind == WeighingKind::Gross ? "毛重" : "皮重";
}

TakeDecision Refuse(TakeRefusal refusal, std::string reason) {
    TakeDecision decision;
    decision.refusal = refusal;
    decision.reason = std::move(reason);
    return decision;
}

}  // namespace

std::string_view LiveStateText(LiveState state) {
    switch (state) {
        case LiveState::Stable:
            return "稳定";
        case LiveState::Moving:
            return "动态";
        case LiveState::Overload:
            return "超载";
        case LiveState::NoData:
            return "无数据";
    }
    return {};
}

ScaleWatch::ScaleWatch(StabilitySettings settings) : settings_(settings) {}

void ScaleWatch::feed(const ScaleFrame& frame, std::int64_t nowMillis) {
    // Compares with the previous arrival time, so it must run before lastMillis_ is overwritten
    // below. Otherwise readings from both sides of a gap could count as one steady run.
    if (last_ && nowMillis - lastMillis_ > settings_.staleMillis)
        recent_.clear();
    last_ = frame;
    lastMillis_ = nowMillis;
    const bool outOfRange = frame.overload || frame.underload;
    // Tested before the motion check, so a frame still in motion near zero also ends the wait. The
    // magnitude lets a small negative reading count: -40 kg is within a band of 100.
    if (awaitingZero_ && !outOfRange && Magnitude(frame.kilograms) <= settings_.zeroBandKg)
        awaitingZero_ = false;
    if (!frame.stableFlag || outOfRange) {
        recent_.clear();
        return;
    }
    recent_.push_back({frame.kilograms, nowMillis});
    // Keep the shortest run of the last frames that holds `frames` frames and reaches back
    // `minMillis`: the frames the stability is judged on.
    const std::size_t needed = static_cast<std::size_t>(std::max(settings_.frames, 1));
    // The front goes only if the run would still span minMillis without it. With 5 frames, 1000 ms
    // and a frame every 100 ms, the readings at 0 to 1000 all stay (1000 - 100 is 900); the one at
    // 1100 drops the one at 0. As needed is at least 1, recent_[1] exists here.
    while (recent_.size() > needed &&
           recent_.back().millis - recent_[1].millis >= settings_.minMillis)
        recent_.pop_front();
}

LiveState ScaleWatch::state(std::int64_t nowMillis) const {
    // Age is measured at the time asked, so the state turns to NoData even when no further feed
    // comes.
    if (!last_ || nowMillis - lastMillis_ > settings_.staleMillis)
        return LiveState::NoData;
    if (last_->overload || last_->underload)
        return LiveState::Overload;
    const std::size_t needed = static_cast<std::size_t>(std::max(settings_.frames, 1));
    // Past this test the run holds at least one reading, which front, back and the dereferences of
    // low and high rely on.
    if (recent_.size() < needed ||
        recent_.back().millis - recent_.front().millis < settings_.minMillis)
        return LiveState::Moving;
    const auto [low, high] = std::minmax_element(
        recent_.begin(), recent_.end(),
        [](const Reading& a, const Reading& b) { return a.kilograms < b.kilograms; });
    return high->kilograms - low->kilograms <= settings_.bandKg ? LiveState::Stable
                                                                : LiveState::Moving;
}

std::optional<ScaleFrame> ScaleWatch::current(std::int64_t nowMillis) const {
    if (state(nowMillis) == LiveState::NoData)
        return std::nullopt;
    return last_;
}

TakeDecision ScaleWatch::canTake(std::int64_t nowMillis, WeighingKind kind) const {
    TakeDecision decision = judge(nowMillis, kind);
    if (last_)
        decision.frame = *last_;
    return decision;
}

// The order of the tests picks the one reason the operator sees: a moving net weight is reported
// as moving.
TakeDecision ScaleWatch::judge(std::int64_t nowMillis, WeighingKind kind) const {
    const std::string what(KindWord(kind));
    switch (state(nowMillis)) {
        case LiveState::NoData:
            return Refuse(
                TakeRefusal::NoData,
                "无数据：仪表没有送来重量，请检查仪表、连线和串口设置，或手工录入" + what);
        case LiveState::Overload:
            return Refuse(TakeRefusal::Overload, "超载：仪表显示重量超出秤的量程，不能取" + what);
        case LiveState::Moving:
            return Refuse(TakeRefusal::Moving,
                          "动态：重量还在变动，请等车辆停稳、仪表显示稳定后再取" + what);
        case LiveState::Stable:
            break;
    }
    TakeDecision decision;
    // Only a state other than NoData gets here, so last_ holds a frame.
    const ScaleFrame& frame = *last_;
    if (!frame.kilogramUnit)
        decision = Refuse(TakeRefusal::NotKilograms,
                          "仪表的重量单位不是千克，请把仪表设为千克后再取" + what);
    else if (frame.net)
        decision = Refuse(TakeRefusal::NetWeight,
                          "仪表显示的是净重（已扣去仪表里的皮重），请切换到毛重显示后再取" + what);
    else if (frame.kilograms < FixedDecimal{})
        decision = Refuse(TakeRefusal::Negative, "重量为负数，不能取" + what + "，请检查秤的零点");
    else if (frame.kilograms <= settings_.zeroBandKg)
        decision = Refuse(TakeRefusal::NoTruck, "秤上没有车辆（重量在零点附近），不能取" + what);
    else if (awaitingZero_)
        decision = Refuse(TakeRefusal::NotBackToZero,
                          "上次取重之后秤还没有回到零点：请让上一辆车下秤，秤回零后再取" + what);
    else
        decision.allowed = true;
    return decision;
}

void ScaleWatch::taken(WeighingKind /*kind*/) {
    // Saved before the flag is set, so a cancel restores the wait as it stood before this take.
    // Only one step is remembered.
    awaitingBeforeTake_ = awaitingZero_;
    awaitingZero_ = true;
}

void ScaleWatch::takeCancelled() {
    awaitingZero_ = awaitingBeforeTake_;
}

}  // namespace velmora
