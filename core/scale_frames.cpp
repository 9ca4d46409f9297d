/*
 * Writes a weight and its flags as the bytes of a chosen indicator format, and holds the
 * checksums, names and settings keys of the formats. EncodeScaleFrame checks the decimals, rounds
 * the weight once to a whole number of the last shown place, and passes that number to the
 * format's encoder. The encoders lay out the digits and append a checksum where the format has
 * one. XorOf and ToledoChecksum also serve the frame readers, so a change to either affects both
 * directions. An empty string means the frame could not be written.
 */
#include "core/scale_frames.hpp"

#include <array>
#include <cstdlib>

namespace velmora {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::int64_t PowerOfTen(int exponent) {
    std::int64_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// The weight as a whole number of its last shown place (36.54 at two decimals: 3654), rounded
// half away from zero.
std::int64_t ShownUnits(FixedDecimal kilograms, int decimals) {
    // `decimals` must lie within 0 to kPlaces, which EncodeScaleFrame checks first. At two
    // decimals 36.545 kg is 365450 units, and (365450 + 50) / 100 gives 3655. At four the divisor
    // is 1 and nothing is rounded.
    const std::int64_t divisor = PowerOfTen(FixedDecimal::kPlaces - decimals);
    const std::int64_t magnitude = std::llabs(kilograms.units());
    const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
    return kilograms.units() < 0 ? -rounded : rounded;
}

// The magnitude's digits, at least `width` of them with leading zeros, and the point before
// the last `decimals`.
std::string DigitsText(std::int64_t magnitude, int decimals, int width) {
    std::string digits = std::to_string(magnitude);
    // At least one digit must stand before the point: 5 at two decimals is padded to 005 and
    // becomes 0.05.
    const int minimum = std::max(width, decimals + 1);
    if (static_cast<int>(digits.size()) < minimum)
        digits.insert(0, minimum - digits.size(), '0');
    if (decimals > 0)
        digits.insert(digits.size() - decimals, 1, '.');
    return digits;
}

void AppendHex(std::string& out, std::uint8_t value) {
    out += kHexDigits[value >> 4];
    out += kHexDigits[value & 0x0F];
}

// The frame has room for the sign, six digits and the decimals; the other flags are not written.
std::string EncodeYaohuaA9(std::int64_t shown, const ScaleFrameFlags& flags) {
    const std::int64_t magnitude = std::llabs(shown);
    if (magnitude > 999999)
        return {};
    std::string frame = "\x02";
    frame += shown < 0 ? '-' : '+';
    frame += DigitsText(magnitude, 0, 6);
    frame += static_cast<char>('0' + flags.decimals);
    // The XOR is taken before the hex digits are appended and skips the leading 02, as
    // ReadYaohuaA9Frame expects.
    AppendHex(frame, XorOf(std::string_view(frame).substr(1, 8)));
    frame += '\x03';
    return frame;
}

std::string EncodeYaohuaA12(std::int64_t shown, const ScaleFrameFlags& flags) {
    std::string weight;
    if (flags.overload || flags.underload) {
        // Overload wins when both flags are set. Five blanks and two letters fill the same seven
        // characters as a weight.
        weight = flags.overload ? "     OL" : "     LO";
    } else {
        const int signWidth = shown < 0 ? 1 : 0;
        // The sign and the point take their places out of the seven. For -36.54 five digits
        // remain, 03654, which gives -036.54.
        const int width = 7 - signWidth - (flags.decimals > 0 ? 1 : 0);
        weight = (shown < 0 ? "-" : "") + DigitsText(std::llabs(shown), flags.decimals, width);
        // DigitsText pads but does not cut, so a weight with too many digits comes out longer than
        // seven and is refused.
        if (weight.size() != 7)
            return {};
    }
    std::string frame = "W";
    frame += flags.net ? 'N' : 'G';
    frame += weight;
    frame += "kg";
    // The argument is computed before AppendHex changes the string, so the XOR covers just the
    // eleven bytes written so far.
    AppendHex(frame, XorOf(frame));
    frame += "\r\n";
    return frame;
}

std::string EncodeToledo(std::int64_t shown, FixedDecimal kilograms, const ScaleFrameFlags& flags) {
    const std::int64_t magnitude = std::llabs(shown);
    const std::int64_t tare = ShownUnits(flags.tareKilograms, flags.decimals);
    // The sign comes from the unrounded weight, so -0.004 kg at two decimals keeps its negative
    // bit beside zero digits. Underload sets it as well, because the reader tells under from over
    // by this bit.
    const bool negative = kilograms.units() < 0 || flags.underload;
    // Weight and tare have six digits each, and the tare has no sign of its own.
    if (magnitude > 999999 || tare < 0 || tare > 999999)
        return {};
    std::string frame = "\x02";
    // The low three bits hold the decimals plus 2, so two decimals are written as 4; the reader
    // subtracts the 2 again.
    frame += static_cast<char>(0x20 | 0x08 | (2 + flags.decimals));  // increment ×1
    frame += static_cast<char>(0x20 | 0x10 | (flags.net ? 0x01 : 0) | (negative ? 0x02 : 0) |
                               (flags.overload || flags.underload ? 0x04 : 0) |
                               (flags.stable ? 0 : 0x08));
    frame += static_cast<char>(0x20);
    frame += DigitsText(magnitude, 0, 6);
    frame += DigitsText(tare, 0, 6);
    frame += '\r';
    // Covers all 17 bytes so far, including the leading 02 and the CR.
    frame += static_cast<char>(ToledoChecksum(frame));
    return frame;
}

std::string EncodeAsciiLine(std::int64_t shown, const ScaleFrameFlags& flags) {
    // A line has one status field, so overload hides whether the weight is stable. Underload has
    // no code here.
    std::string frame = flags.overload ? "OL," : flags.stable ? "ST," : "US,";
    frame += flags.net ? "NT," : "GS,";
    frame += shown < 0 ? '-' : '+';
    // Either width gives eight characters, seven digits with a point or eight without. A larger
    // weight makes the line longer and is still written.
    frame += DigitsText(std::llabs(shown), flags.decimals, flags.decimals > 0 ? 7 : 8);
    frame += "kg\r\n";
    return frame;
}

}  // namespace

// A flag not named in an entry stays false.
FormatAbilities AbilitiesOf(IndicatorFormat format) {
    switch (format) {
        case IndicatorFormat::YaohuaA9:
            return {.checksum = true};
        case IndicatorFormat::YaohuaA12:
            return {.overload = true, .underload = true, .net = true, .checksum = true};
        case IndicatorFormat::ToledoContinuous:
            return {.motion = true,
                    .overload = true,
                    .underload = true,
                    .net = true,
                    .tare = true,
                    .checksum = true};
        case IndicatorFormat::AsciiLine:
        case IndicatorFormat::Pattern:
            return {.motion = true, .overload = true, .net = true};
    }
    return {};
}

std::string EncodeScaleFrame(IndicatorFormat format, FixedDecimal kilograms,
                             const ScaleFrameFlags& flags) {
    // Must come before ShownUnits, whose divisor is only right for decimals in this range.
    if (flags.decimals < 0 || flags.decimals > FixedDecimal::kPlaces)
        return {};
    const std::int64_t shown = ShownUnits(kilograms, flags.decimals);
    switch (format) {
        case IndicatorFormat::YaohuaA9:
            return EncodeYaohuaA9(shown, flags);
        case IndicatorFormat::YaohuaA12:
            return EncodeYaohuaA12(shown, flags);
        case IndicatorFormat::ToledoContinuous:
            return EncodeToledo(shown, kilograms, flags);
        case IndicatorFormat::AsciiLine:
            return EncodeAsciiLine(shown, flags);
        case IndicatorFormat::Pattern:
            return {};
    }
    return {};
}

std::uint8_t XorOf(std::string_view bytes) {
    std::uint8_t value = 0;
    for (const char byte : bytes)
        value ^= static_cast<std::uint8_t>(byte);
    return value;
}

// Adding the result to the sum of the low 7 bits gives a multiple of 128: a sum of 0x1C5 has low
// bits 0x45, the checksum is 0x3B, and together they make 0x80.
std::uint8_t ToledoChecksum(std::string_view bytes) {
    unsigned sum = 0;
    for (const char byte : bytes)
        sum += static_cast<std::uint8_t>(byte) & 0x7Fu;
    return static_cast<std::uint8_t>((0u - sum) & 0x7Fu);
}

namespace {
struct FormatNames {
    IndicatorFormat format;
    std::string_view name;
    std::string_view key;
};
// Both directions of the key lookup use this table. Saved settings hold the keys, so changing one
// would leave those settings unmatched.
constexpr std::array<FormatNames, 5> kFormatNames{{
    {IndicatorFormat::YaohuaA9, "耀华 XK3190-A9（连续方式）", "yaohua-a9"},
    {IndicatorFormat::YaohuaA12, "耀华 XK3190-A12(E)", "yaohua-a12"},
    {IndicatorFormat::ToledoContinuous, "托利多连续输出", "toledo"},
    {IndicatorFormat::AsciiLine, "文本行（ST,GS,+0012.345kg）", "ascii-line"},
    {IndicatorFormat::Pattern, "自定义格式", "pattern"},
}};
}  // namespace

std::string_view IndicatorFormatName(IndicatorFormat format) {
    for (const FormatNames& names : kFormatNames)
        if (names.format == format)
            return names.name;
    return {};
}

std::string_view IndicatorFormatKey(IndicatorFormat format) {
    for (const FormatNames& names : kFormatNames)
        if (names.format == format)
            return names.key;
    return {};
}

// The match is exact, case included; an unknown key gives an empty result.
std::optional<IndicatorFormat> IndicatorFormatFromKey(std::string_view key) {
    for (const FormatNames& names : kFormatNames)
        if (names.key == key)
            return names.format;
    return std::nullopt;
}

std::string ScaleBytesText(std::string_view bytes) {
    std::string text;
    // Two digits and a blank for each byte, one character more than needed in the end.
    text.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        if (!text.empty())
            text += ' ';
        AppendHex(text, static_cast<std::uint8_t>(byte));
    }
    return text;
}

}  // namespace velmora
