// How a cell text goes into a worksheet: as a number or as text, and how wide it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A text that reads wholly as a plain decimal number: an optional "-", digits without a
// superfluous leading zero, and optionally "." and at least one digit. `decimals` is the
// number of digits after the point, so that a number format can show exactly the same digits.
struct PlainDecimal {
    double value = 0;
    int decimals = 0;
};
// Nothing for any other text: empty, signs other than a leading "-", spaces, exponents,
// grouping commas, leading zeros ("007"), a negative zero ("-0.0", which a sheet would show
// as "0.0") and more than 15 significant digits (which a double cannot carry exactly).
std::optional<PlainDecimal> ReadPlainDecimal(std::string_view text);

// The number format that shows a number with `decimals` digits after the point: "0", "0.0", ...
std::string NumberFormatFor(int decimals);

// The width of a UTF-8 text in character cells, as a spreadsheet column counts it: East Asian
// wide and full-width characters count two, every other character one.
int TextDisplayWidth(std::string_view utf8);

// The column width (in character units) that fits a text of the given display width.
double FittedColumnWidth(int displayWidth);

}  // namespace velmora
