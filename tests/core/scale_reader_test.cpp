/*
 * Feeds hand-written indicator bytes to a ScaleFrameReader and checks the frames it returns, with
 * its counts of bad frames and skipped bytes. The constants at the top are whole frames that the
 * tests join, cut, spoil or put junk in front of, so an edit to one constant reaches several
 * tests. The reader keeps unfinished bytes from one feed to the next, which is why the stream
 * tests compare a read in pieces with a read in one go. Junk around frames counts as skipped; a
 * frame that fails its checks counts as bad. Patterns are also tested for being usable at all.
 */
#include "core/scale_reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core/fixed_decimal_print.hpp"

namespace velmora {
namespace {

// Frames written out byte by byte as the indicators send them (checksums worked out by hand).
const std::string kA9Example = "\x02+03654001F\x03";  // 02 2B 30 33 36 35 34 30 30 31 46 03
// The two characters before ETX are the XOR, in hex, of the bytes from the sign to the decimals
// digit: 2D 30 30 31 32 33 34 32 give 1B. The digit in front of them places the point, so 001234
// with a 2 reads as -12.34.
const std::string kA9Negative = "\x02-00123421B\x03";
// The checksum before CR LF is the XOR from the W to the g: W and G give 10, the seven digits
// bring it to 24, k to 4F and g to 28. Change a digit here and these two characters must be worked
// out again, or the good rows that use the frame fail.
const std::string kA12Gross = "WG0036540kg28\r\n";
// N in place of G marks a net weight. The decimals are counted from the point in the text, two for
// 012.34, as this layout has no decimals digit.
const std::string kA12Net = "WN-012.34kg22\r\n";
// The letters stand where the number would be, so the weight is expected as 0 with the overload
// flag set. The blanks enter the checksum too.
const std::string kA12Over = "WG     OLkg3F\r\n";
// L and O have changed places. XOR does not depend on order, so the checksum is 3F again and the
// letters' order alone tells under from over.
const std::string kA12Under = "WG     LOkg3F\r\n";
// STX, three status bytes, six weight digits, six tare digits, CR and a checksum byte, 18 bytes in
// all. The checksum brings the sum of the whole frame to 0 in its low seven bits: the first 17
// bytes add up to 2DB, which leaves 5B, and 5B plus 25 ('%') is 80.
const std::string kToledoGross = "\x02*0 036540000000\r%";
const std::string kToledoNetMoving = "\x02+9 001235000200\r ";
const std::string kToledoNegative = "\x02+2 000125000000\r,";
// With ')' the digits count tens, so 003654 stands for 36540 and no decimals are reported.
const std::string kToledoTimesTen = "\x02)0 003654000000\r&";
// With '(' they count hundreds: 000365 gives 36500, so the last two places of the weight are lost.
const std::string kToledoTimesHundred = "\x02(0 000365000000\r+";
const std::string kToledoOver = "\x02*4 999999000000\r}";
// '6' combines the bit that makes '2' a minus with the bit that makes '4' out of range; together
// they mean under range.
const std::string kToledoUnder = "\x02*6 000000000000\r1";
// The blank as second status byte lacks the kilogram bit. The number is passed on as it stands,
// 36540, with kilogramUnit false; nothing is converted.
const std::string kToledoPounds = "\x02*  036540000000\r5";
// Blanks read as zeros, in front of the weight and for the whole tare, but the checksum is taken
// over them as sent, 20 each and not 30, which gives 15.
const std::string kToledoBlanks = "\x02*0  36540      \r\x15";
const std::string kAsciiStable = "ST,GS,+0012.345kg\r\n";
const std::string kAsciiMovingNet = "US,NT,-0000.50kg\r\n";
const std::string kAsciiOver = "OL,GS,+9999.99kg\r\n";
// An overload line may carry letters in place of digits. It still has to come out as one good
// frame, with weight 0 and no decimals, and not as a bad one.
const std::string kAsciiOverNoWeight = "OL,GS,+  OL  kg\r\n";

// A pattern of an indicator of no known format: STX, an 'M' while moving, sign, six digits,
// the decimals, ETX.
const std::string kOtherPattern =
    R"(\x02(?<motion>M)?(?<sign>[-+ ])(?<weight>[0-9]{6})(?<decimals>[0-4])\x03)";

// The row's input first, then what the frame must say. The four flags stand side by side in the
// rows as plain true and false, so their order here (stable, overload, underload, net) must not
// change without changing every row.
struct ExampleCase {
    const char* name;
    IndicatorFormat format;
    std::string pattern;
    std::string bytes;
    FixedDecimal kilograms;
    bool stable;
    bool overload;
    bool underload;
    bool net;
    int decimals;
    // Rows that leave out the last two fields expect kilograms and a tare of zero, so a tare that
    // turns up by mistake fails them as well.
    bool kilogramUnit = true;
    FixedDecimal tare = {};

    // A failure names its row.
    friend void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }
};

class ScaleReaderExamples : public ::testing::TestWithParam<ExampleCase> {};

// Each row gives a new reader exactly one frame in one call, so this tests the decoding apart from
// the search for frames in a stream.
TEST_P(ScaleReaderExamples, ReadsTheFrame) {
    const ExampleCase& c = GetParam();
    ScaleFrameReader reader(c.format, c.pattern);
    const std::vector<ScaleFrame> frames = reader.feed(c.bytes);
    ASSERT_EQ(frames.size(), 1u);
    const ScaleFrame& frame = frames.front();
    EXPECT_EQ(frame.kilograms, c.kilograms);
    EXPECT_EQ(frame.stableFlag, c.stable);
    EXPECT_EQ(frame.overload, c.overload);
    EXPECT_EQ(frame.underload, c.underload);
    EXPECT_EQ(frame.net, c.net);
    EXPECT_EQ(frame.decimals, c.decimals);
    EXPECT_EQ(frame.kilogramUnit, c.kilogramUnit);
    EXPECT_EQ(frame.tareKilograms, c.tare);
    // The raw text must hold the whole frame with its start, checksum and line end. With the two
    // counts at 0 this shows that no byte was left out or read as junk.
    EXPECT_EQ(frame.raw, c.bytes);
    EXPECT_EQ(reader.badFrames(), 0u);
    EXPECT_EQ(reader.skippedBytes(), 0u);
}

using F = IndicatorFormat;
// The A9 and A12 frames have no motion mark, and their rows expect stable as true; for such
// formats standing still has to be judged from the weights over time. The overloaded ASCII lines
// expect stable as false, because OL takes the place of ST. The names become test names, so they
// must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Frames, ScaleReaderExamples,
    ::testing::Values(
        ExampleCase{
            "A9Example", F::YaohuaA9, {}, kA9Example, 36540.0_fd, true, false, false, false, 0},
        ExampleCase{"A9NegativeTwoDecimals",
                    F::YaohuaA9,
                    {},
                    kA9Negative,
                    -12.34_fd,
                    true,
                    false,
                    false,
                    false,
                    2},
        ExampleCase{
            "A12Gross", F::YaohuaA12, {}, kA12Gross, 36540.0_fd, true, false, false, false, 0},
        ExampleCase{
            "A12NetNegative", F::YaohuaA12, {}, kA12Net, -12.34_fd, true, false, false, true, 2},
        ExampleCase{"A12Over", F::YaohuaA12, {}, kA12Over, 0.0_fd, true, true, false, false, 0},
        ExampleCase{"A12Under", F::YaohuaA12, {}, kA12Under, 0.0_fd, true, false, true, false, 0},
        ExampleCase{"ToledoGross",
                    F::ToledoContinuous,
                    {},
                    kToledoGross,
                    36540.0_fd,
                    true,
                    false,
                    false,
                    false,
                    0},
        ExampleCase{"ToledoNetMovingWithTare",
                    F::ToledoContinuous,
                    {},
                    kToledoNetMoving,
                    123.5_fd,
                    false,
                    false,
                    false,
                    true,
                    1,
                    true,
                    20.0_fd},
        ExampleCase{"ToledoNegative",
                    F::ToledoContinuous,
                    {},
                    kToledoNegative,
                    -12.5_fd,
                    true,
                    false,
                    false,
                    false,
                    1},
        ExampleCase{"ToledoTimesTen",
                    F::ToledoContinuous,
                    {},
                    kToledoTimesTen,
                    36540.0_fd,
                    true,
                    false,
                    false,
                    false,
                    0},
        ExampleCase{"ToledoTimesHundred",
                    F::ToledoContinuous,
                    {},
                    kToledoTimesHundred,
                    36500.0_fd,
                    true,
                    false,
                    false,
                    false,
                    0},
        ExampleCase{"ToledoOverRange",
                    F::ToledoContinuous,
                    {},
                    kToledoOver,
                    999999.0_fd,
                    true,
                    true,
                    false,
                    false,
                    0},
        ExampleCase{"ToledoUnderRange",
                    F::ToledoContinuous,
                    {},
                    kToledoUnder,
                    0.0_fd,
                    true,
                    false,
                    true,
                    false,
                    0},
        ExampleCase{"ToledoPounds",
                    F::ToledoContinuous,
                    {},
                    kToledoPounds,
                    36540.0_fd,
                    true,
                    false,
                    false,
                    false,
                    0,
                    false},
        ExampleCase{"ToledoBlanksAsZeros",
                    F::ToledoContinuous,
                    {},
                    kToledoBlanks,
                    36540.0_fd,
                    true,
                    false,
                    false,
                    false,
                    0},
        ExampleCase{
            "AsciiStable", F::AsciiLine, {}, kAsciiStable, 12.345_fd, true, false, false, false, 3},
        ExampleCase{"AsciiMovingNet",
                    F::AsciiLine,
                    {},
                    kAsciiMovingNet,
                    -0.5_fd,
                    false,
                    false,
                    false,
                    true,
                    2},
        ExampleCase{
            "AsciiOver", F::AsciiLine, {}, kAsciiOver, 9999.99_fd, false, true, false, false, 2},
        ExampleCase{"AsciiOverWithoutWeight",
                    F::AsciiLine,
                    {},
                    kAsciiOverNoWeight,
                    0.0_fd,
                    false,
                    true,
                    false,
                    false,
                    0},
        ExampleCase{"PatternOfTheAsciiLine", F::Pattern, std::string(kAsciiLinePattern),
                    kAsciiStable, 12.345_fd, true, false, false, false, 3},
        ExampleCase{"PatternOfTheAsciiLineMovingNet", F::Pattern, std::string(kAsciiLinePattern),
                    kAsciiMovingNet, -0.5_fd, false, false, false, true, 2},
        ExampleCase{"PatternWithDecimalsDigit", F::Pattern, kOtherPattern, "\x02-0012342\x03",
                    -12.34_fd, true, false, false, false, 2},
        ExampleCase{"PatternMoving", F::Pattern, kOtherPattern, "\x02M+0365400\x03", 36540.0_fd,
                    false, false, false, false, 0}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) { return info.param.name; });

// Three frames of each format, one stream.
struct StreamCase {
    const char* name;
    IndicatorFormat format;
    std::string pattern;
    std::string stream;
    // Guards the comparisons in the tests: without a known count, a reader that returned nothing
    // would agree with itself at every cut.
    std::size_t frames;

    // A failure names its row.
    friend void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }
};

// The frames within a row differ in weight or flags, so a frame lost, doubled or out of order
// shows. The last pattern frame starts with a blank as its sign and reads as 1.
std::vector<StreamCase> Streams() {
    return {
        {"A9", F::YaohuaA9, {}, kA9Example + kA9Negative + kA9Example, 3},
        {"A12", F::YaohuaA12, {}, kA12Gross + kA12Net + kA12Over, 3},
        {"Toledo", F::ToledoContinuous, {}, kToledoGross + kToledoNetMoving + kToledoBlanks, 3},
        {"AsciiLine", F::AsciiLine, {}, kAsciiStable + kAsciiMovingNet + kAsciiOver, 3},
        {"Pattern", F::Pattern, kOtherPattern, "\x02M+0365400\x03\x02-0012342\x03\x02 0000010\x03",
         3},
    };
}

// Starts a new reader for each call, so no bytes or counts pass from one way of cutting to the
// next.
std::vector<ScaleFrame> ReadAll(IndicatorFormat format, const std::string& pattern,
                                const std::vector<std::string>& pieces) {
    ScaleFrameReader reader(format, pattern);
    std::vector<ScaleFrame> frames;
    for (const std::string& piece : pieces)
        for (ScaleFrame& frame : reader.feed(piece))
            frames.push_back(std::move(frame));
    // An EXPECT and not an ASSERT, since ASSERT returns without a value and would not compile in a
    // function that returns one.
    EXPECT_EQ(reader.badFrames(), 0u);
    return frames;
}

class ScaleReaderStreams : public ::testing::TestWithParam<StreamCase> {};

// Serial data arrives in pieces of any size, so where a piece ends must not change the result.
TEST_P(ScaleReaderStreams, SplitAtEveryBytePositionReadsTheSameFrames) {
    const StreamCase& c = GetParam();
    const std::vector<ScaleFrame> whole = ReadAll(c.format, c.pattern, {c.stream});
    ASSERT_EQ(whole.size(), c.frames);
    // Runs up to and including the size, so the first or the second piece is empty at the ends and
    // an empty feed must do no harm. The A9 stream of 36 bytes gives 37 cuts.
    for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(ReadAll(c.format, c.pattern, {c.stream.substr(0, cut), c.stream.substr(cut)}),
                  whole);
    }
    // The hardest cutting comes last: each byte in a call of its own, so each frame has to be put
    // together over many calls.
    std::vector<std::string> bytes;
    for (const char byte : c.stream)
        bytes.emplace_back(1, byte);
    EXPECT_EQ(ReadAll(c.format, c.pattern, bytes), whole);
}

// The junk holds a false start for each format: STX for A9, Toledo and the pattern, W for A12 and
// ST, for the ASCII line. The reader has to drop it and try again at a later byte, without
// throwing away the true start behind it.
TEST_P(ScaleReaderStreams, FindsTheFramesAfterJunkAndTheAdaptersFF) {
    const StreamCase& c = GetParam();
    const std::vector<ScaleFrame> whole = ReadAll(c.format, c.pattern, {c.stream});
    // 0xFF on connect, then bytes that look like frame starts but do not frame.
    const std::string junk = std::string("\xFF\xFF\xFF", 3) + std::string("\x02W\x02+12", 6) +
                             std::string(1, '\0') + "kg,ST,";
    ScaleFrameReader reader(c.format, c.pattern);
    // The cut falls inside the first true frame, so junk and half a frame are waiting together
    // when the rest comes.
    std::vector<ScaleFrame> frames = reader.feed(junk + c.stream.substr(0, 5));
    for (ScaleFrame& frame : reader.feed(c.stream.substr(5)))
        frames.push_back(std::move(frame));
    EXPECT_EQ(frames, whole);
    EXPECT_EQ(reader.badFrames(), 0u);
    // Exactly the 16 junk bytes: 3 of FF, 6 with the false starts, the zero byte and 6 of text. A
    // higher count would mean that bytes of a frame were thrown away.
    EXPECT_EQ(reader.skippedBytes(), junk.size());
}

TEST_P(ScaleReaderStreams, ResetForgetsAPartialFrame) {
    const StreamCase& c = GetParam();
    ScaleFrameReader reader(c.format, c.pattern);
    // Six bytes are fewer than any first frame here has, the shortest being the pattern's with 11,
    // so nothing can be complete yet.
    EXPECT_TRUE(reader.feed(c.stream.substr(0, 6)).empty());
    // Without this the next feed would complete the first frame and return all three. The bad
    // frame count is not checked afterwards, as the tail of an ASCII line can count as one.
    reader.reset();
    // The rest of the first frame no longer completes it; the two frames after it are read.
    EXPECT_EQ(reader.feed(c.stream.substr(6)).size(), c.frames - 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, ScaleReaderStreams, ::testing::ValuesIn(Streams()),
                         [](const ::testing::TestParamInfo<StreamCase>& info) {
                             return info.param.name;
                         });

// A frame spoiled in one byte, between two good ones: dropped and counted.
struct BadFrameCase {
    const char* name;
    IndicatorFormat format;
    std::string good;
    std::string bad;

    // A failure names its row.
    friend void PrintTo(const BadFrameCase& c, std::ostream* os) { *os << c.name; }
};

class ScaleReaderBadFrames : public ::testing::TestWithParam<BadFrameCase> {};

// The good frame behind the bad one matters most: the reader must find its place again at once and
// lose nothing that follows.
TEST_P(ScaleReaderBadFrames, DropsAndCountsTheBadFrame) {
    const BadFrameCase& c = GetParam();
    ScaleFrameReader reader(c.format);
    const std::vector<ScaleFrame> frames = reader.feed(c.good + c.bad + c.good);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].raw, c.good);
    EXPECT_EQ(frames[1].raw, c.good);
    EXPECT_EQ(reader.badFrames(), 1u);
}

// Takes the frame by value, so the shared constants stay whole. The position counts from 0, with
// STX or the first letter at 0, and must lie inside the frame.
std::string Spoiled(std::string frame, std::size_t at, char byte) {
    frame[at] = byte;
    return frame;
}

// Changing the 6 at position 4 of the A9 frame to 7 turns its XOR from 1F into 1E, so the checksum
// no longer agrees. The A9NotADigit row is written out with a checksum that fits, 68, so there it
// is the letter that spoils the frame. The ASCII line has no checksum; its rows break the layout
// instead.
INSTANTIATE_TEST_SUITE_P(
    Formats, ScaleReaderBadFrames,
    ::testing::Values(
        BadFrameCase{"A9DigitChanged", F::YaohuaA9, kA9Example, Spoiled(kA9Example, 4, '7')},
        BadFrameCase{"A9ChecksumChanged", F::YaohuaA9, kA9Example, Spoiled(kA9Example, 10, 'E')},
        BadFrameCase{"A9NotADigit", F::YaohuaA9, kA9Example, "\x02+03A540068\x03"},
        BadFrameCase{"A9DecimalsOutOfRange", F::YaohuaA9, kA9Example, Spoiled(kA9Example, 8, '5')},
        BadFrameCase{"A12DigitChanged", F::YaohuaA12, kA12Gross, Spoiled(kA12Gross, 5, '9')},
        BadFrameCase{"A12UnitChanged", F::YaohuaA12, kA12Gross, Spoiled(kA12Gross, 10, 'b')},
        BadFrameCase{"ToledoDigitChanged", F::ToledoContinuous, kToledoGross,
                     Spoiled(kToledoGross, 6, '9')},
        BadFrameCase{"ToledoChecksumChanged", F::ToledoContinuous, kToledoGross,
                     Spoiled(kToledoGross, 17, '&')},
        BadFrameCase{"AsciiUnknownStatus", F::AsciiLine, kAsciiStable,
                     Spoiled(kAsciiStable, 1, 'X')},
        BadFrameCase{"AsciiNoUnit", F::AsciiLine, kAsciiStable, "ST,GS,+0012.345\r\n"},
        BadFrameCase{"AsciiCutLine", F::AsciiLine, kAsciiStable, "2.345kg\r\n"}),
    [](const ::testing::TestParamInfo<BadFrameCase>& info) { return info.param.name; });

TEST(ScaleReaderToledo, ReadsTheLowSevenBitsWhenThePortKeepsTheParity) {
    // Even parity in bit 7, as a port opened at 8 data bits receives it.
    std::string withParity = kToledoGross;
    for (char& byte : withParity) {
        // Counted on the unsigned value, as std::popcount takes unsigned types and char may be
        // signed. STX (02) has one bit set and becomes 82, '0' (30) has two and stays.
        const int ones = std::popcount(static_cast<unsigned char>(byte));
        if (ones % 2 != 0)
            byte = static_cast<char>(static_cast<unsigned char>(byte) | 0x80u);
    }
    // Makes sure some byte did change; otherwise the test would repeat the plain Toledo row.
    ASSERT_NE(withParity, kToledoGross);
    ScaleFrameReader reader(F::ToledoContinuous);
    const std::vector<ScaleFrame> frames = reader.feed(withParity);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kilograms, 36540.0_fd);
    // The top bit is ignored for reading but kept in the raw text, which shows the bytes as they
    // came.
    EXPECT_EQ(frames[0].raw, withParity);
}

// After a CR the reader cannot know yet whether an LF belongs to the line, so it holds the frame
// back. Giving it out at once would leave the LF over as junk and make the raw text depend on the
// cut.
TEST(ScaleReaderAsciiLine, KeepsALineEndedByCrUntilItsNextByteCame) {
    ScaleFrameReader reader(F::AsciiLine);
    EXPECT_TRUE(reader.feed("ST,GS,+0012.345kg\r").empty());
    // The LF completes the first line. The second ends with CR alone, and the S behind it settles
    // that; the last three bytes wait as the start of a third line.
    const std::vector<ScaleFrame> frames = reader.feed("\nST,GS,+0012.346kg\rST,");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].raw, kAsciiStable);
    EXPECT_EQ(frames[1].raw, "ST,GS,+0012.346kg\r");
    EXPECT_EQ(frames[1].kilograms, 12.346_fd);
}

// Without a limit, input that has no line end would be held and grow for as long as it came. All
// 300 bytes must count as skipped, and the next line must read as usual.
TEST(ScaleReaderAsciiLine, DropsALineTooLongToBeAFrame) {
    ScaleFrameReader reader(F::AsciiLine);
    EXPECT_TRUE(reader.feed(std::string(300, 'x')).empty());
    const std::vector<ScaleFrame> frames = reader.feed(kAsciiStable);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].raw, kAsciiStable);
    EXPECT_EQ(reader.skippedBytes(), 300u);
}

struct PatternProblemCase {
    const char* name;
    std::string pattern;
    bool usable;

    // A failure names its row.
    friend void PrintTo(const PatternProblemCase& c, std::ostream* os) { *os << c.name; }
};

class ScalePatternProblems : public ::testing::TestWithParam<PatternProblemCase> {};

TEST_P(ScalePatternProblems, TellsWhetherThePatternCanBeUsed) {
    const PatternProblemCase& c = GetParam();
    // An empty text means the pattern can be used. The text is printed on failure, so a pattern
    // refused by mistake shows its reason.
    EXPECT_EQ(ScalePatternProblem(c.pattern).empty(), c.usable) << ScalePatternProblem(c.pattern);
    // A pattern that cannot be used reads nothing, even bytes its text would match.
    ScaleFrameReader reader(F::Pattern, c.pattern);
    EXPECT_EQ(reader.feed("ST,GS,+0012.345kg\r\n").size(), c.usable ? 1u : 0u);
}

// The second row has brackets in classes, an escaped one and a group without a name, none of which
// may be taken for a named group. In the NotAnExpression row the last bracket closes the raw
// string, not the group, so the expression itself is left open. A pattern that can match the empty
// text is refused, since such a match uses up no bytes.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ScalePatternProblems,
    ::testing::Values(
        PatternProblemCase{"AsciiLine", std::string(kAsciiLinePattern), true},
        PatternProblemCase{"GroupsInsideClassesAndEscapes",
                           R"([(]?(?:ST|US),[^(,]+,\(?(?<weight>[+-][0-9.]+)kg\r\n)", true},
        PatternProblemCase{"Empty", "", false},
        PatternProblemCase{"NoWeightGroup", R"(ST,GS,[+-][0-9.]+kg\r\n)", false},
        PatternProblemCase{"NotAnExpression", R"(ST,GS,(?<weight>[0-9.]+kg\r\n)", false},
        PatternProblemCase{"NameNotClosed", R"(ST,GS,(?<weight[0-9.]+)kg\r\n)", false},
        PatternProblemCase{"WeightTwice", R"((?<weight>ST),GS,(?<weight>[0-9.]+)kg\r\n)", false},
        PatternProblemCase{"MatchesTheEmptyText", R"((?<weight>[0-9]*))", false}),
    [](const ::testing::TestParamInfo<PatternProblemCase>& info) { return info.param.name; });

// Matching the pattern is not enough, the weight must also read as a number: 12.3.4 has two points
// and 1.23456 has five decimals. Both lines count as bad, and the third is still read.
TEST(ScaleReaderPattern, AWeightThatDoesNotReadIsABadFrame) {
    ScaleFrameReader reader(F::Pattern, std::string(kAsciiLinePattern));
    const std::vector<ScaleFrame> frames =
        reader.feed("ST,GS,+12.3.4kg\r\nST,GS,+1.23456kg\r\n" + kAsciiStable);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kilograms, 12.345_fd);
    EXPECT_EQ(reader.badFrames(), 2u);
}

}  // namespace
}  // namespace velmora
