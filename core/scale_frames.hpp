// The weighbridge indicators' frames: what one frame of each format says (the weight in exact
// kilograms and the indicator's flags), the encoders that write a frame as an indicator would
// (for the tests and the simulated indicator), and the formats' names.
//
// The formats, byte by byte (bytes counted from 1):
// - 耀华 XK3190-A9 and compatibles (A23p, A26, D9), continuous mode tF=0, 12 bytes: 02, the sign
//   '+' or '-', six digits high digit first, the decimals '0'..'4', the XOR of bytes 2..9 as two
//   upper-case ASCII hex digits, 03. 36540 kg: 02 2B 30 33 36 35 34 30 30 31 46 03. It tells
//   neither motion, nor range, nor net.
// - 耀华 XK3190-A12(E), 15 bytes: 'W', 'G' (gross) or 'N' (net), seven weight characters (an
//   optional '-', digits, the '.' when there are decimals, padded on the left with '0'), "kg",
//   the XOR of bytes 1..11 as two upper-case ASCII hex digits, CR LF. Over and under range the
//   seven characters are "     OL" and "     LO" (blanks and the letters, read trimmed).
// - Mettler Toledo continuous output, 18 bytes: STX, status words A, B and C, six weight digits,
//   six tare digits, CR, and the checksum: the two's complement of the sum of the low 7 bits of
//   the 17 earlier bytes, in 7 bits. Every byte is read by its low 7 bits (the indicator sends 7
//   data bits with even parity; a port opened at 8 bits keeps the parity in bit 7). Bits used:
//     A: bits 0-2 the decimal point: 0 ×100, 1 ×10, 2 none, 3..6 one to four decimals (7, five
//        decimals, is refused: a weighbridge never has it); bits 3-4 the increment; bit 5 is 1.
//     B: bit 0 net, bit 1 negative, bit 2 out of range (over capacity, or under when negative),
//        bit 3 in motion, bit 4 kilograms (0: pounds), bit 5 is 1.
//     C: bits 0-2 another unit when not 0, bit 5 is 1; the rest unused here.
//   Leading blanks in the digits are read as zeros; the encoder writes zeros.
// - Plain ASCII lines "ST,GS,+0012.345kg" ended by CR LF (or LF, or CR): ST stable, US unstable,
//   OL over range; GS gross, NT net; a sign, the weight with its '.', optional blanks, "kg".
// - A pattern (core/scale_reader.hpp) for any other indicator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/fixed_decimal.hpp"

namespace velmora {

enum class IndicatorFormat { YaohuaA9, YaohuaA12, ToledoContinuous, AsciiLine, Pattern };

// One frame as read.
struct ScaleFrame {
    FixedDecimal kilograms;  // signed; 0 in an over- or under-range frame that carries none
    bool stableFlag = true;  // the indicator says stable, where the format tells; else true
    bool overload = false;
    bool underload = false;
    bool net = false;
    bool kilogramUnit = true;    // false when the indicator weighs in another unit (Toledo)
    int decimals = 0;            // the decimals the indicator shows (0..4)
    FixedDecimal tareKilograms;  // the tare the indicator holds (Toledo), else 0
    std::string raw;             // the frame's bytes as received

    friend bool operator==(const ScaleFrame&, const ScaleFrame&) = default;
};

// What an encoder is asked to write besides the weight.
struct ScaleFrameFlags {
    bool stable = true;
    bool overload = false;
    bool underload = false;
    bool net = false;
    int decimals = 0;            // 0..4
    FixedDecimal tareKilograms;  // Toledo only
};

// Which flags a format can carry; the others read as their default.
struct FormatAbilities {
    bool motion = false;
    bool overload = false;
    bool underload = false;
    bool net = false;
    bool tare = false;
    bool checksum = false;
};
FormatAbilities AbilitiesOf(IndicatorFormat format);

// The bytes an indicator of `format` sends for this weight and these flags, the exact inverse
// of the reader: the reader gives back the weight, the flags the format can carry and these
// bytes as `raw`. The weight is written rounded half away from zero to `flags.decimals`
// places. Empty when the weight does not fit the format's digits, when the decimals are
// outside 0..4, and for IndicatorFormat::Pattern, which has no frame of its own (the
// simulated indicator writes ASCII lines for it, read by kAsciiLinePattern).
std::string EncodeScaleFrame(IndicatorFormat format, FixedDecimal kilograms,
                             const ScaleFrameFlags& flags);

// The checksums, for the tests and the simulated indicator's bad frames.
std::uint8_t XorOf(std::string_view bytes);
std::uint8_t ToledoChecksum(std::string_view bytes);  // over the low 7 bits, in 7 bits

// The operator's name of a format ("耀华 XK3190-A9", UTF-8) and the key a station's settings keep
// ("yaohua-a9", "yaohua-a12", "toledo", "ascii-line", "pattern").
std::string_view IndicatorFormatName(IndicatorFormat format);
std::string_view IndicatorFormatKey(IndicatorFormat format);
std::optional<IndicatorFormat> IndicatorFormatFromKey(std::string_view key);

// Bytes as the raw view shows them: two upper-case hex digits a byte, one blank between.
std::string ScaleBytesText(std::string_view bytes);

}  // namespace velmora
