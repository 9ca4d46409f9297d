/*
 * Plays timed frames into a ScaleWatch and checks the live state it reports and whether it lets a
 * weight be taken. Times are plain milliseconds passed in by the tests, so nothing waits and each
 * limit can be met to the millisecond. The state tests feed a list of frames and ask once; the
 * take tests run a script of frames, questions, takes and cancels on one watch, because a take
 * changes what later questions answer. Frames must be fed in order of time.
 */
#include "core/scale_stability.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/core/fixed_decimal_print.hpp"

namespace velmora {
namespace {

// One frame as the watch receives it.
struct Arrival {
    // The time handed to the watch with the frame; the frame itself carries none.
    std::int64_t millis;
    FixedDecimal kilograms;
    // The indicator's own flag, not the verdict of the watch, which also needs enough frames,
    // enough time and a narrow spread.
    bool stable = true;
    bool overload = false;
    bool net = false;
    bool kilogramUnit = true;
};

ScaleFrame FrameOf(const Arrival& arrival) {
    ScaleFrame frame;
    frame.kilograms = arrival.kilograms;
    frame.stableFlag = arrival.stable;
    frame.overload = arrival.overload;
    frame.net = arrival.net;
    frame.kilogramUnit = arrival.kilogramUnit;
    // Ties the text to the weight, so that a take test can tell whether the frame in a decision is
    // one that was fed.
    frame.raw = FixedDecimalText(arrival.kilograms);
    return frame;
}

// Frames every `step` ms from `from` (inclusive) to `to` (exclusive), the weights in turn.
std::vector<Arrival> Steady(std::int64_t from, std::int64_t to, std::int64_t step,
                            std::vector<FixedDecimal> weights, bool stable = true) {
    // The weights must not be empty, as the index is taken modulo their number. The end is left
    // out: 0 to 1100 by 100 gives 11 frames, the last at 1000.
    std::vector<Arrival> arrivals;
    std::size_t i = 0;
    for (std::int64_t t = from; t < to; t += step)
        arrivals.push_back({t, weights[i++ % weights.size()], stable});
    return arrivals;
}

// Puts b behind a without sorting, so the caller has to see that b starts later.
std::vector<Arrival> Join(std::vector<Arrival> a, const std::vector<Arrival>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct StateCase {
    const char* name;
    StabilitySettings settings;
    std::vector<Arrival> arrivals;
    // May lie after the last frame; the age of the data is measured up to this moment.
    std::int64_t askedAt;
    LiveState state;

    // A failure names its row.
    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

class ScaleWatchStates : public ::testing::TestWithParam<StateCase> {};

// The state is worked out for the time asked, so the same frames can be Stable at one moment and
// NoData a millisecond later.
TEST_P(ScaleWatchStates, TellsTheLiveState) {
    const StateCase& c = GetParam();
    ScaleWatch watch(c.settings);
    for (const Arrival& arrival : c.arrivals)
        watch.feed(FrameOf(arrival), arrival.millis);
    EXPECT_EQ(watch.state(c.askedAt), c.state) << LiveStateText(watch.state(c.askedAt));
    // A weight is shown as current exactly while there is data.
    EXPECT_EQ(watch.current(c.askedAt).has_value(), c.state != LiveState::NoData);
}

// The rows show what the defaults ask for: a spread of at most 20 kg, a full second, and more than
// four frames.
const StabilitySettings kDefaults;
// With the time set to 0 the frame count decides alone, so the two rows using it test that one
// rule.
StabilitySettings ThreeFramesNoTime() {
    StabilitySettings settings;
    settings.frames = 3;
    settings.minMillis = 0;
    return settings;
}
StabilitySettings BandOf(FixedDecimal kg) {
    StabilitySettings settings;
    settings.bandKg = kg;
    return settings;
}

// Limits are tested from both sides. A spread of 20 kg (36540 to 36560) is Stable and 21 is
// Moving; a last frame 1000 ms old still counts and at 1001 it is NoData. Four frames over 1050 ms
// are too few although the time is reached. A wobble whose last frame came at 900 no longer
// matters at 2000, while one at 1000 still does at 1900. One frame with the motion flag starts the
// count again even at an unchanged weight, and so does a gap of 1500 ms.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScaleWatchStates,
    ::testing::Values(
        StateCase{"NothingYet", kDefaults, {}, 0, LiveState::NoData},
        StateCase{"StillWithinTheBandForASecond", kDefaults,
                  Steady(0, 1100, 100, {36540.0_fd, 36560.0_fd, 36550.0_fd}), 1000,
                  LiveState::Stable},
        StateCase{"NotYetASecond", kDefaults, Steady(0, 900, 100, {36540.0_fd}), 850,
                  LiveState::Moving},
        StateCase{"ASecondButTooFewFrames", kDefaults, Steady(0, 1400, 350, {36540.0_fd}), 1060,
                  LiveState::Moving},
        StateCase{"WiderThanTheBand", kDefaults, Steady(0, 1500, 100, {36540.0_fd, 36561.0_fd}),
                  1400, LiveState::Moving},
        StateCase{"SettlesAfterTheWobbleHasLeftTheLastSecond", kDefaults,
                  Join(Steady(0, 1000, 100, {36400.0_fd, 36700.0_fd}),
                       Steady(1000, 2100, 100, {36540.0_fd})),
                  2000, LiveState::Stable},
        StateCase{"OneWobbleInTheLastSecond", kDefaults,
                  Join(Join(Steady(0, 1000, 100, {36540.0_fd}), {{1000, 36600.0_fd}}),
                       Steady(1100, 2000, 100, {36540.0_fd})),
                  1900, LiveState::Moving},
        StateCase{"TheIndicatorSaysMotion", kDefaults,
                  Join(Steady(0, 1500, 100, {36540.0_fd}), {{1500, 36540.0_fd, false}}), 1500,
                  LiveState::Moving},
        StateCase{"MotionRestartsTheCount", kDefaults,
                  Join(Join(Steady(0, 1000, 100, {36540.0_fd}), {{1000, 36540.0_fd, false}}),
                       Steady(1100, 2000, 100, {36540.0_fd})),
                  1950, LiveState::Moving},
        StateCase{"Overload", kDefaults,
                  Join(Steady(0, 1500, 100, {36540.0_fd}), {{1500, 0.0_fd, true, true}}), 1500,
                  LiveState::Overload},
        StateCase{"LastFrameASecondOld", kDefaults, Steady(0, 1100, 100, {36540.0_fd}), 2000,
                  LiveState::Stable},
        StateCase{"LastFrameOlderThanASecond", kDefaults, Steady(0, 1100, 100, {36540.0_fd}), 2001,
                  LiveState::NoData},
        StateCase{"AGapStartsTheCountAfresh", kDefaults,
                  Join(Steady(0, 1100, 100, {36540.0_fd}), Steady(2500, 2900, 100, {36540.0_fd})),
                  2850, LiveState::Moving},
        StateCase{"SettingsFrameCount", ThreeFramesNoTime(), Steady(0, 30, 10, {100.0_fd}), 20,
                  LiveState::Stable},
        StateCase{"SettingsFrameCountNotReached", ThreeFramesNoTime(),
                  Steady(0, 20, 10, {100.0_fd}), 10, LiveState::Moving},
        StateCase{"SettingsBand", BandOf(50.0_fd), Steady(0, 1500, 100, {36540.0_fd, 36590.0_fd}),
                  1400, LiveState::Stable}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

// What the operator does, in order, and what each take answers.
struct Step {
    // The kind decides which of the other fields are read. The weighing kind serves both Ask and
    // Take; Cancel uses none of them.
    enum Kind { Frames, Ask, Take, Cancel } kind;
    std::vector<Arrival> arrivals = {};  // Frames
    WeighingKind weighing = WeighingKind::Gross;
    std::int64_t at = 0;                      // Ask
    TakeRefusal refusal = TakeRefusal::None;  // Ask
};

struct TakeCase {
    const char* name;
    std::vector<Step> steps;

    // A failure names its row.
    friend void PrintTo(const TakeCase& c, std::ostream* os) { *os << c.name; }
};

class ScaleWatchTakes : public ::testing::TestWithParam<TakeCase> {};

// One watch with the default settings lives through all the steps, so the order of the steps is
// part of the case. A script may take without asking first, which keeps the rows short.
TEST_P(ScaleWatchTakes, AllowsOrRefusesWithAReason) {
    ScaleWatch watch;
    int asked = 0;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::Frames:
                for (const Arrival& arrival : step.arrivals)
                    watch.feed(FrameOf(arrival), arrival.millis);
                break;
            case Step::Ask: {
                // Numbers the questions from 0, so a failure in a script with several tells which
                // one went wrong.
                SCOPED_TRACE(asked++);
                const TakeDecision decision = watch.canTake(step.at, step.weighing);
                EXPECT_EQ(decision.refusal, step.refusal) << decision.reason;
                EXPECT_EQ(decision.allowed, step.refusal == TakeRefusal::None);
                // The reason is for the operator: each refusal must have one, and an allowed take
                // must have none.
                EXPECT_EQ(decision.reason.empty(), decision.allowed);
                // Without current data there is no frame to compare. Other refusals must still
                // carry the frame they were judged by.
                if (step.refusal != TakeRefusal::NoData) {
                    EXPECT_EQ(decision.frame.raw, FixedDecimalText(decision.frame.kilograms));
                }
                break;
            }
            // Tells the watch that a weight was recorded. From here on it refuses further takes
            // until the platform has been near zero.
            case Step::Take:
                watch.taken(step.weighing);
                break;
            case Step::Cancel:
                watch.takeCancelled();
                break;
        }
    }
}

Step FramesOf(std::vector<Arrival> arrivals) {
    return {Step::Frames, std::move(arrivals)};
}
// The arguments come in the order a row reads best, not in the order of the fields in Step.
Step Ask(std::int64_t at, WeighingKind weighing, TakeRefusal refusal) {
    return {Step::Ask, {}, weighing, at, refusal};
}
Step Take(WeighingKind weighing) {
    return {Step::Take, {}, weighing};
}

constexpr WeighingKind kGross = WeighingKind::Gross;
constexpr WeighingKind kTare = WeighingKind::Tare;
using R = TakeRefusal;

// A loaded truck standing still from `from` on for 1.5 s; the empty platform likewise.
std::vector<Arrival> Truck(std::int64_t from, FixedDecimal kg) {
    // Gives 15 frames, the last 1400 ms after the start, so a question at 1450 finds them still
    // for over a second and less than a second old.
    return Steady(from, from + 1500, 100, {kg});
}
// The same frames as for a truck; the name tells the reader of a row what the weight stands for.
std::vector<Arrival> Empty(std::int64_t from, FixedDecimal kg) {
    return Steady(from, from + 1500, 100, {kg});
}

// At 100 kg the scale counts as empty and at 120 it does not. After a take, a single frame of 80
// kg is enough as a return to zero, even with the motion flag, while 1.5 s at 140 is not. An
// overloaded frame with weight 0 must not pass for an empty platform. A tare take asks for a
// return to zero just as a gross take does. Cancelling lifts that need and keeps the frames, so
// the same truck can be taken at the same moment.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScaleWatchTakes,
    ::testing::Values(
        TakeCase{"NoData", {Ask(0, kGross, R::NoData)}},
        TakeCase{"StaleData", {FramesOf(Truck(0, 36540.0_fd)), Ask(3000, kGross, R::NoData)}},
        TakeCase{"Moving",
                 {FramesOf(Steady(0, 1500, 100, {36000.0_fd, 36500.0_fd})),
                  Ask(1450, kGross, R::Moving)}},
        TakeCase{"Overload",
                 {FramesOf({{0, 99999.0_fd, true, true}}), Ask(10, kGross, R::Overload)}},
        TakeCase{"StableGross", {FramesOf(Truck(0, 36540.0_fd)), Ask(1450, kGross, R::None)}},
        TakeCase{"Negative", {FramesOf(Empty(0, -120.0_fd)), Ask(1450, kTare, R::Negative)}},
        TakeCase{"NothingOnTheScale",
                 {FramesOf(Empty(0, 100.0_fd)), Ask(1450, kGross, R::NoTruck)}},
        TakeCase{"JustAboveZeroBand", {FramesOf(Empty(0, 120.0_fd)), Ask(1450, kTare, R::None)}},
        TakeCase{
            "NetWeight",
            {FramesOf(Steady(0, 1500, 100, {36540.0_fd})),
             FramesOf({{1500, 36540.0_fd, true, false, true}}), Ask(1500, kGross, R::NetWeight)}},
        TakeCase{"NotKilograms",
                 {FramesOf(Steady(0, 1500, 100, {36540.0_fd})),
                  FramesOf({{1500, 36540.0_fd, true, false, false, false}}),
                  Ask(1500, kGross, R::NotKilograms)}},
        TakeCase{"NextGrossNeedsZero",
                 {FramesOf(Truck(0, 36540.0_fd)), Ask(1450, kGross, R::None), Take(kGross),
                  FramesOf(Truck(1500, 36560.0_fd)), Ask(2950, kGross, R::NotBackToZero)}},
        TakeCase{"ZeroBetweenTwoTrucks",
                 {FramesOf(Truck(0, 36540.0_fd)), Take(kGross), FramesOf({{1500, 80.0_fd, false}}),
                  FramesOf(Truck(1600, 20000.0_fd)), Ask(3050, kGross, R::None)}},
        TakeCase{"NearZeroIsNotZeroEnough",
                 {FramesOf(Truck(0, 36540.0_fd)), Take(kGross), FramesOf(Empty(1500, 140.0_fd)),
                  FramesOf(Truck(3000, 20000.0_fd)), Ask(4450, kGross, R::NotBackToZero)}},
        TakeCase{"TareAfterGrossWithoutLeaving",
                 {FramesOf(Truck(0, 36540.0_fd)), Take(kGross), FramesOf(Truck(1500, 12000.0_fd)),
                  Ask(2950, kTare, R::NotBackToZero)}},
        TakeCase{"TareAfterTheTruckLeftAndCameBack",
                 {FramesOf(Truck(0, 36540.0_fd)), Take(kGross), FramesOf(Empty(1500, 0.0_fd)),
                  FramesOf(Truck(3000, 12000.0_fd)), Ask(4450, kTare, R::None), Take(kTare),
                  FramesOf(Truck(4500, 30000.0_fd)), Ask(5950, kGross, R::NotBackToZero)}},
        TakeCase{
            "OverloadIsNoReturnToZero",
            {FramesOf(Truck(0, 36540.0_fd)), Take(kGross), FramesOf({{1500, 0.0_fd, true, true}}),
             FramesOf(Truck(1600, 20000.0_fd)), Ask(3050, kGross, R::NotBackToZero)}},
        TakeCase{"ACancelledTakeNeedsNoZero",
                 {FramesOf(Truck(0, 36540.0_fd)), Take(kGross), Step{Step::Cancel},
                  Ask(1450, kGross, R::None)}}),
    [](const ::testing::TestParamInfo<TakeCase>& info) { return info.param.name; });

// These words are shown to the operator, so they are compared in full.
TEST(ScaleWatchTexts, EveryStateHasItsWord) {
    EXPECT_EQ(LiveStateText(LiveState::Stable), "稳定");
    EXPECT_EQ(LiveStateText(LiveState::Moving), "动态");
    EXPECT_EQ(LiveStateText(LiveState::Overload), "超载");
    EXPECT_EQ(LiveStateText(LiveState::NoData), "无数据");
}

// A new watch refuses both for want of data, so the two reasons can differ by the kind asked. The
// test looks for the word alone and leaves the rest of the sentence free.
TEST(ScaleWatchTexts, ARefusalNamesTheWeightAsked) {
    ScaleWatch watch;
    EXPECT_NE(watch.canTake(0, kGross).reason.find("毛重"), std::string::npos);
    EXPECT_NE(watch.canTake(0, kTare).reason.find("皮重"), std::string::npos);
}

}  // namespace
}  // namespace velmora
