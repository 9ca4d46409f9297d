/*
 * Checks that weights encoded as scale indicator frames have the right bytes and are read back
 * unchanged. The encoder is first held to frames written by hand, since an error shared by encoder
 * and reader would cancel out in the round trip. The round trip draws repeatable weights and
 * flags, keeps them within LargestShown, encodes them and compares what ScaleFrameReader returns
 * with Expected. It feeds the frames one at a time, then all of them again as one stream in small
 * pieces. The remaining tests cover checksums, format names and the hex display.
 */
#include "core/scale_frames.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/scale_reader.hpp"
#include "tests/core/fixed_decimal_print.hpp"

namespace velmora {
namespace {

using F = IndicatorFormat;

struct EncodeCase {
    // Used as the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    IndicatorFormat format;
    FixedDecimal kilograms;
    ScaleFrameFlags flags;
    // Empty when the encoder must refuse the input.
    std::string bytes;  // written out by hand

    // A failure names its row.
    friend void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }
};

// Flags for the tables: the decimals, then 'm' in motion, 'n' net, 'o' over range, 'u' under
// range; and the tare.
ScaleFrameFlags Flags(int decimals, std::string_view marks = "", FixedDecimal tare = {}) {
    ScaleFrameFlags flags;
    flags.decimals = decimals;
    // Stable works the other way round from the other flags: it is true unless its mark is
    // present.
    flags.stable = marks.find('m') == std::string_view::npos;
    flags.net = marks.find('n') != std::string_view::npos;
    flags.overload = marks.find('o') != std::string_view::npos;
    flags.underload = marks.find('u') != std::string_view::npos;
    flags.tareKilograms = tare;
    return flags;
}

class ScaleFrameEncoder : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(ScaleFrameEncoder, WritesTheIndicatorsBytes) {
    const EncodeCase& c = GetParam();
    // Both sides are turned into hex so that control bytes such as 0x02 can be read in a failure
    // message.
    EXPECT_EQ(ScaleBytesText(EncodeScaleFrame(c.format, c.kilograms, c.flags)),
              ScaleBytesText(c.bytes));
}

// Weights are sent as whole numbers of the last shown place in the A9 and Toledo rows: 123.5 at
// one decimal is 001235. The A9 then adds the decimals count as a digit, so -12.34 becomes
// "-001234" and "2". -12.335 gives the same bytes because it rounds away from zero. In ToledoGross
// the bytes up to the carriage return sum to 731, whose low 7 bits are 91, and 128 - 91 = 37 is
// the closing '%'. 100000.0 at one decimal would need seven digits in a six-digit field, so
// nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Frames, ScaleFrameEncoder,
    ::testing::Values(
        // The A9's XOR of "+0365400" is 0x1F, sent as "1F".
        EncodeCase{"A9Example", F::YaohuaA9, 36540.0_fd, {}, "\x02+03654001F\x03"},
        EncodeCase{"A9NegativeTwoDecimals", F::YaohuaA9, -12.34_fd, Flags(2), "\x02-00123421B\x03"},
        EncodeCase{"A9RoundsToItsDecimals", F::YaohuaA9, -12.335_fd, Flags(2),
                   "\x02-00123421B\x03"},
        EncodeCase{"A12Gross", F::YaohuaA12, 36540.0_fd, {}, "WG0036540kg28\r\n"},
        EncodeCase{"A12NetNegative", F::YaohuaA12, -12.34_fd, Flags(2, "n"), "WN-012.34kg22\r\n"},
        EncodeCase{"A12Over", F::YaohuaA12, 70000.0_fd, Flags(0, "o"), "WG     OLkg3F\r\n"},
        EncodeCase{"ToledoGross", F::ToledoContinuous, 36540.0_fd, {}, "\x02*0 036540000000\r%"},
        EncodeCase{"ToledoNetMovingWithTare", F::ToledoContinuous, 123.5_fd,
                   Flags(1, "mn", 20.0_fd), "\x02+9 001235000200\r "},
        EncodeCase{"ToledoNegative", F::ToledoContinuous, -12.5_fd, Flags(1),
                   "\x02+2 000125000000\r,"},
        EncodeCase{"AsciiStable", F::AsciiLine, 12.345_fd, Flags(3), "ST,GS,+0012.345kg\r\n"},
        EncodeCase{"AsciiMovingNet", F::AsciiLine, -0.5_fd, Flags(2, "mn"),
                   "US,NT,-00000.50kg\r\n"},
        EncodeCase{"AsciiWhole", F::AsciiLine, 36540.0_fd, {}, "ST,GS,+00036540kg\r\n"},
        // Weights the format's digits cannot hold, and decimals no indicator shows.
        EncodeCase{"A9TooHeavy", F::YaohuaA9, 1000000.0_fd, {}, ""},
        EncodeCase{"A12TooLong", F::YaohuaA12, -1000000.0_fd, {}, ""},
        EncodeCase{"ToledoTooHeavy", F::ToledoContinuous, 100000.0_fd, Flags(1), ""},
        EncodeCase{"ToledoNegativeTare", F::ToledoContinuous, 1.0_fd, Flags(0, "", -1.0_fd), ""},
        EncodeCase{"FiveDecimals", F::AsciiLine, 1.0_fd, Flags(5), ""},
        EncodeCase{"PatternHasNoFrame", F::Pattern, 1.0_fd, {}, ""}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

// A small generator of weights and flags, the same every run.
class Draws {
  public:
    std::uint64_t next(std::uint64_t bound) {
        // Unsigned arithmetic wraps modulo 2^64, which this generator relies on. The low bits of
        // such a sequence repeat quickly, so the result is taken from the top 31 bits. The bound
        // must not be zero, and bounds above 2^31 would never be filled.
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return (state_ >> 33) % bound;
    }
    bool coin() { return next(2) == 1; }

  private:
    // Each Draws object starts from this state, so a failing round comes up again at the same
    // index.
    std::uint64_t state_ = 20260517;
};

std::int64_t PowerOfTen(int exponent) {
    std::int64_t value = 1;
    // An exponent of zero or less leaves the value at 1.
    while (exponent-- > 0)
        value *= 10;
    return value;
}

// The largest number of the last shown place each format's digits hold.
std::int64_t LargestShown(IndicatorFormat format, int decimals, bool negative) {
    switch (format) {
        case F::YaohuaA9:
        case F::ToledoContinuous:
            return 999999;
        case F::YaohuaA12:
            // The A12 has seven characters for digits, minus and point together. A negative weight
            // with 2 decimals leaves five digits, so the largest is 99999, shown as -999.99.
            return PowerOfTen(7 - (negative ? 1 : 0) - (decimals > 0 ? 1 : 0)) - 1;
        default:
            return 99999999;
    }
}

// What the reader must give back for an encoded frame: the weight and every flag the format
// carries; a flag it cannot carry reads as its default.
ScaleFrame Expected(IndicatorFormat format, FixedDecimal kilograms, const ScaleFrameFlags& flags,
                    const std::string& bytes) {
    // Pattern has no frame of its own to encode; its frames are written as AsciiLine and so have
    // the abilities of that format.
    const FormatAbilities can = AbilitiesOf(format == F::Pattern ? F::AsciiLine : format);
    ScaleFrame frame;
    frame.kilograms = kilograms;
    frame.decimals = flags.decimals;
    frame.stableFlag = can.motion ? flags.stable : true;
    frame.overload = can.overload && flags.overload;
    frame.underload = can.underload && flags.underload;
    frame.net = can.net && flags.net;
    frame.tareKilograms = can.tare ? flags.tareKilograms : FixedDecimal{};
    frame.raw = bytes;
    if (format == F::YaohuaA12 && (frame.overload || frame.underload)) {
        frame.kilograms = {};  // "OL" and "LO" carry no weight
        frame.decimals = 0;
    }
    // The sign alone tells over range from under range here. A weight of 500 sent with the
    // underload flag therefore reads back as -500 and under range, and a negative weight sent as
    // overload also reads back as under range.
    if (format == F::ToledoContinuous && (flags.overload || flags.underload)) {
        // Out of range with the negative sign is under range; under range is sent negative.
        const bool negative = kilograms < FixedDecimal{} || flags.underload;
        frame.overload = !negative;
        frame.underload = negative;
        if (negative && kilograms > FixedDecimal{})
            frame.kilograms = -kilograms;
    }
    if ((format == F::AsciiLine || format == F::Pattern) && frame.overload)
        frame.stableFlag = false;  // "OL" takes the place of "ST"
    return frame;
}

class ScaleFrameRoundTrip : public ::testing::TestWithParam<IndicatorFormat> {};

TEST_P(ScaleFrameRoundTrip, TheReaderGivesBackWhatTheEncoderWrote) {
    const IndicatorFormat format = GetParam();
    // For Pattern the encoder writes AsciiLine frames, and the reader parses them with the
    // matching pattern passed to it below.
    const IndicatorFormat written = format == F::Pattern ? F::AsciiLine : format;
    const FormatAbilities can = AbilitiesOf(written);
    Draws draws;
    std::string stream;
    std::vector<ScaleFrame> expected;
    ScaleFrameReader oneByOne(format, std::string(kAsciiLinePattern));
    for (int i = 0; i < 2000; ++i) {
        ScaleFrameFlags flags;
        flags.decimals = static_cast<int>(draws.next(5));
        const bool negative = draws.next(4) == 0;
        // Small weights as often as large ones: zero, a few digits, all the digits.
        const std::int64_t largest = LargestShown(written, flags.decimals, negative);
        // The draw below 1000 always fits, because the smallest limit LargestShown gives for 0 to
        // 4 decimals is 99999. In the other draw the + 1 lets the limit itself come up.
        const std::int64_t shown =
            draws.coin()
                ? static_cast<std::int64_t>(draws.next(1000))
                : static_cast<std::int64_t>(draws.next(static_cast<std::uint64_t>(largest) + 1));
        // A shown count times this scale is a weight with no digits beyond the shown decimals, so
        // the encoder has nothing to round and the comparison can be exact. With 2 decimals, 1234
        // stands for 12.34.
        const std::int64_t scale = PowerOfTen(FixedDecimal::kPlaces - flags.decimals);
        const FixedDecimal kilograms = FixedDecimal::fromUnits((negative ? -shown : shown) * scale);
        flags.stable = draws.next(3) != 0;
        flags.net = draws.next(4) == 0;
        // One draw decides both range flags, so they are never set together. Each comes up about
        // once in ten frames if the format can carry it.
        const std::uint64_t range = draws.next(10);
        flags.overload = can.overload && range == 0;
        flags.underload = can.underload && range == 1;
        // Tares stay below 1,000,000 shown units and are not negative, since the encoder refuses a
        // negative Toledo tare.
        if (can.tare)
            flags.tareKilograms =
                FixedDecimal::fromUnits(static_cast<std::int64_t>(draws.next(1000000)) * scale);
        const std::string bytes = EncodeScaleFrame(written, kilograms, flags);
        ASSERT_FALSE(bytes.empty()) << FixedDecimalText(kilograms) << " at " << flags.decimals;
        // The same reader is used throughout, so exactly one frame per feed also shows that it
        // neither waits for the next frame nor leaves bytes behind.
        const std::vector<ScaleFrame> frames = oneByOne.feed(bytes);
        ASSERT_EQ(frames.size(), 1u) << ScaleBytesText(bytes);
        const ScaleFrame want = Expected(format, kilograms, flags, bytes);
        ASSERT_EQ(frames.front(), want) << ScaleBytesText(bytes);
        stream += bytes;
        expected.push_back(want);
    }
    EXPECT_EQ(oneByOne.badFrames(), 0u);
    // The same frames as one stream, read in pieces of 7 bytes.
    ScaleFrameReader reader(format, std::string(kAsciiLinePattern));
    std::vector<ScaleFrame> frames;
    // Seven bytes are fewer than any frame in the table above takes, so frames are cut between
    // feeds and the reader must keep the unfinished part until the next piece arrives.
    for (std::size_t at = 0; at < stream.size(); at += 7)
        for (ScaleFrame& frame : reader.feed(std::string_view(stream).substr(at, 7)))
            frames.push_back(std::move(frame));
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(reader.badFrames(), 0u);
    // A skipped byte would mean that the reader lost its place between frames, even if it found
    // the next one again.
    EXPECT_EQ(reader.skippedBytes(), 0u);
}

// Gives each format's run a readable name in the test output instead of an index.
std::string FormatTestName(const ::testing::TestParamInfo<IndicatorFormat>& info) {
    switch (info.param) {
        case F::YaohuaA9:
            return "YaohuaA9";
        case F::YaohuaA12:
            return "YaohuaA12";
        case F::ToledoContinuous:
            return "Toledo";
        case F::AsciiLine:
            return "AsciiLine";
        case F::Pattern:
            return "Pattern";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Formats, ScaleFrameRoundTrip,
                         ::testing::Values(F::YaohuaA9, F::YaohuaA12, F::ToledoContinuous,
                                           F::AsciiLine, F::Pattern),
                         FormatTestName);

TEST(ScaleFrameChecksums, ToledoSumsTheLowSevenBitsAndNegates) {
    // 0x02 + 0x7F (low bits of 0xFF) + 0x01 = 0x82; its low 7 bits 0x02; negated 0x7E.
    EXPECT_EQ(ToledoChecksum(std::string("\x02\xFF\x01", 3)), 0x7E);
    // An empty sum is 0, and its negation within 7 bits must stay 0 rather than become 0x80.
    EXPECT_EQ(ToledoChecksum(""), 0x00);
    EXPECT_EQ(XorOf("+0365400"), 0x1F);
}

TEST(ScaleFrameNames, EveryFormatHasANameAndAKeyThatLeadsBack) {
    for (const IndicatorFormat format :
         {F::YaohuaA9, F::YaohuaA12, F::ToledoContinuous, F::AsciiLine, F::Pattern}) {
        EXPECT_FALSE(IndicatorFormatName(format).empty());
        // Turning the key back into its format also shows that no two formats share a key.
        EXPECT_EQ(IndicatorFormatFromKey(IndicatorFormatKey(format)), format);
    }
    // An unknown key gives no format at all, not a default one.
    EXPECT_EQ(IndicatorFormatFromKey("yaohua"), std::nullopt);
}

TEST(ScaleFrameBytes, ShowsEachByteAsTwoHexDigits) {
    // 0xFF is negative where char is signed, so it shows that a byte is not widened with its sign
    // and still prints as two digits.
    EXPECT_EQ(ScaleBytesText(std::string("\x02+0\xFF", 4)), "02 2B 30 FF");
    EXPECT_EQ(ScaleBytesText(""), "");
}

}  // namespace
}  // namespace velmora
