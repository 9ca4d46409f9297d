/*
 * Decodes one frame, already cut out of the stream, into a weight and flags. The fixed-length
 * readers index their bytes without checking the size, so the caller must pass the format's full
 * length. Each of them verifies the checksum before it decodes the weight, and a failed check
 * gives an empty result. Digits with a separate decimal position go through DigitsWeight, and
 * weights written with a point through ReadPointedWeight.
 */
#include "core/scale_frame_read.hpp"

#include <optional>

namespace velmora {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Lower-case digits are accepted too, although the encoders write upper case.
std::optional<int> HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

// A character that is not a hex digit counts as a mismatch. '1' and 'F' give 1 << 4 | 15, which is
// 0x1F.
bool HexMatches(char high, char low, std::uint8_t expected) {
    const std::optional<int> h = HexValue(high);
    const std::optional<int> l = HexValue(low);
    return h && l && ((*h << 4) | *l) == expected;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Digits (blanks before them read as zeros) as kilograms shown at `decimals` places; negative
// decimals are the indicator's dummy zeros (×10, ×100).
std::optional<FixedDecimal> DigitsWeight(std::string_view digits, int decimals, bool negative) {
    // Six blanks read as zero. A blank after the first digit is refused.
    std::int64_t value = 0;
    bool leading = true;
    for (const char c : digits) {
        if (c == ' ' && leading)
            continue;
        if (!IsDigit(c))
            return std::nullopt;
        leading = false;
        value = value * 10 + (c - '0');
    }
    // Scales up to the fixed decimal's units: "003654" at 2 decimals is multiplied by 10 twice,
    // giving 365400 units or 36.54. At -2 the loop runs six times, which adds the two dummy zeros.
    for (int places = decimals; places < FixedDecimal::kPlaces; ++places)
        value *= 10;
    return FixedDecimal::fromUnits(negative ? -value : value);
}

}  // namespace

std::uint8_t Low7(char c) {
    return static_cast<std::uint8_t>(c) & 0x7Fu;
}

// A weight written with its point: blanks, an optional sign, blanks, digits with at most one
// '.' and at most four decimals.
std::optional<FixedDecimal> ReadPointedWeight(std::string_view text, int& decimals) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        // Trimmed again because some indicators' lines may hold blanks between the sign and the
        // digits, as in "-  12.5".
        text = Trimmed(text.substr(1));
    }
    // A final point is dropped first, so "120." counts as no decimals.
    if (!text.empty() && text.back() == '.')
        text.remove_suffix(1);
    const std::size_t point = text.find('.');
    // Set before the number is parsed, so it may hold a count even when the result is empty.
    decimals = point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
    std::optional<FixedDecimal> value = ParseFixedDecimal(text);
    // A number must have a digit before its point: ".5" is refused.
    if (!value || (point != std::string_view::npos && point == 0))
        return std::nullopt;
    return negative ? -*value : *value;
}

// The XOR covers the sign, the six digits and the decimals digit, but not the leading 02. For
// +036540 with decimals '0' it is 0x1F.
std::optional<ScaleFrame> ReadYaohuaA9Frame(std::string_view b) {
    if ((b[1] != '+' && b[1] != '-') || b[8] < '0' || b[8] > '4' ||
        !HexMatches(b[9], b[10], XorOf(b.substr(1, 8))))
        return std::nullopt;
    ScaleFrame frame;
    frame.decimals = b[8] - '0';
    const std::optional<FixedDecimal> weight =
        DigitsWeight(b.substr(2, 6), frame.decimals, b[1] == '-');
    if (!weight)
        return std::nullopt;
    frame.kilograms = *weight;
    return frame;
}

// Here the XOR starts at the leading 'W' and runs through "kg".
std::optional<ScaleFrame> ReadYaohuaA12Frame(std::string_view b) {
    if (b.substr(9, 2) != "kg" || !HexMatches(b[11], b[12], XorOf(b.substr(0, 11))))
        return std::nullopt;
    ScaleFrame frame;
    frame.net = b[1] == 'N';
    const std::string_view weight = Trimmed(b.substr(2, 7));
    // An out-of-range frame has letters in place of digits, so it returns with the weight and
    // decimals at 0.
    if (weight == "OL" || weight == "LO") {
        frame.overload = weight == "OL";
        frame.underload = weight == "LO";
        return frame;
    }
    // ReadPointedWeight alone would also accept a '+' or blanks inside the field, which this
    // format does not have.
    if (weight.find_first_not_of("-.0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::optional<FixedDecimal> value = ReadPointedWeight(weight, frame.decimals);
    if (!value)
        return std::nullopt;
    frame.kilograms = *value;
    return frame;
}

// Parity is stripped from each byte before it is tested. Bit 5 must be set in all three status
// bytes, which helps tell a real frame from bytes that happen to line up.
std::optional<ScaleFrame> ReadToledoFrame(std::string_view b) {
    const std::uint8_t a = Low7(b[1]);
    const std::uint8_t s = Low7(b[2]);
    const std::uint8_t c = Low7(b[3]);
    if (Low7(b[17]) != ToledoChecksum(b.substr(0, 17)) || (a & 0x20) == 0 || (s & 0x20) == 0 ||
        (c & 0x20) == 0 || (a & 0x07) == 7)
        return std::nullopt;
    ScaleFrame frame;
    const int point = (a & 0x07) - 2;  // -2: ×100, -1: ×10, 0..4 decimals
    // The flag field cannot be negative, so ×10 and ×100 report 0 decimals while `point` still
    // scales the digits.
    frame.decimals = std::max(point, 0);
    const bool negative = (s & 0x02) != 0;
    frame.net = (s & 0x01) != 0;
    const bool outOfRange = (s & 0x04) != 0;
    // One bit says out of range, and the sign bit tells which end.
    frame.overload = outOfRange && !negative;
    frame.underload = outOfRange && negative;
    frame.stableFlag = (s & 0x08) == 0;
    frame.kilogramUnit = (s & 0x10) != 0 && (c & 0x07) == 0;
    std::string digits(12, ' ');
    for (std::size_t i = 0; i < 12; ++i)
        digits[i] = static_cast<char>(Low7(b[4 + i]));
    const std::optional<FixedDecimal> weight =
        DigitsWeight(std::string_view(digits).substr(0, 6), point, negative);
    // The sign bit belongs to the weight alone; the tare is read as positive, at the same decimal
    // point.
    const std::optional<FixedDecimal> tare =
        DigitsWeight(std::string_view(digits).substr(6, 6), point, false);
    if (!weight || !tare)
        return std::nullopt;
    frame.kilograms = *weight;
    frame.tareKilograms = *tare;
    return frame;
}

// "ST,GS,+0012.345kg" from its status on (the terminator removed).
std::optional<ScaleFrame> ReadAsciiLineFrame(std::string_view line) {
    // Nine is the shortest useful line: six characters up to the second comma, one digit and "kg".
    if (line.size() < 9 || line[2] != ',' || line[5] != ',')
        return std::nullopt;
    const std::string_view status = line.substr(0, 2);
    const std::string_view mode = line.substr(3, 2);
    if ((status != "ST" && status != "US" && status != "OL") || (mode != "GS" && mode != "NT"))
        return std::nullopt;
    std::string_view weight = Trimmed(line.substr(6));
    if (weight.size() < 2 || weight.substr(weight.size() - 2) != "kg")
        return std::nullopt;
    weight.remove_suffix(2);
    ScaleFrame frame;
    frame.stableFlag = status == "ST";
    frame.overload = status == "OL";
    frame.net = mode == "NT";
    const std::optional<FixedDecimal> value = ReadPointedWeight(weight, frame.decimals);
    // Over range the weight field may be unreadable and the frame still counts; with any other
    // status it is refused.
    if (!value && !frame.overload)
        return std::nullopt;
    frame.kilograms = value.value_or(FixedDecimal{});
    // ReadPointedWeight may have left a count from the text it refused.
    if (!value)
        frame.decimals = 0;
    return frame;
}

}  // namespace velmora
