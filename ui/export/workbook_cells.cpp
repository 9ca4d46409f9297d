/*
 * Decides how a cell's text enters a worksheet and how much room it takes. A text becomes a number
 * only if its digits survive the trip through a double; the count of decimals kept with it feeds
 * the number format, so the sheet can show the same digits again. Widths are counted from the
 * UTF-8 bytes and then turned into a column width. The functions share no state.
 */
#include "ui/export/workbook_cells.hpp"

#include <algorithm>
#include <charconv>

namespace velmora {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Code points that take two character cells: Hangul Jamo, the CJK blocks, Hangul syllables,
// compatibility ideographs and forms, full-width forms, and the supplementary ideographs.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

std::optional<PlainDecimal> ReadPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        i = 1;
    const std::size_t integerStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const std::size_t integerDigits = i - integerStart;
    // A lone zero may stand before the point, so "0.5" passes, while "007" and ".5" do not.
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0'))
        return std::nullopt;
    std::size_t decimals = 0;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        decimals = i - fractionStart;
        if (decimals == 0)
            return std::nullopt;
    }
    // Anything left over, as in "1,000" or "1e5", rules the text out. The limit on decimals also
    // catches long runs of zeros, which the count below skips.
    if (i != text.size() || decimals > 30)
        return std::nullopt;

    // Zeros before the first other digit do not count, later ones do: "0.00120" has three
    // significant digits.
    int significant = 0;
    bool leading = true;
    for (std::size_t k = integerStart; k < text.size(); ++k) {
        if (text[k] == '.' || (leading && text[k] == '0'))
            continue;
        leading = false;
        ++significant;
    }
    if (significant > 15)
        return std::nullopt;

    PlainDecimal result;
    // from_chars ignores the locale, so the point is always the decimal separator.
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), result.value);
    if (parsed.ec != std::errc() || (negative && result.value == 0))
        return std::nullopt;
    result.decimals = static_cast<int>(decimals);
    return result;
}

std::string NumberFormatFor(int decimals) {
    if (decimals <= 0)
        return "0";
    return "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

// Steps from lead byte to lead byte: "毛重A" is 3 + 3 + 1 bytes and gives 2 + 2 + 1 = 5.
int TextDisplayWidth(std::string_view utf8) {
    int width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        char32_t code = lead;
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        }
        // A sequence cut off by the end of the text counts as one cell per byte, which keeps the
        // loop below from reading past the end.
        if (i + length > utf8.size())
            length = 1;
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        width += (length > 1 && IsWide(code)) ? 2 : 1;
        i += length;
    }
    return width;
}

// A width of 5 gives 6; from 254 up the result stays 255.
double FittedColumnWidth(int displayWidth) {
    // One character of room, as spreadsheet programs leave when they fit a column; 255 is the
    // widest column a worksheet allows.
    return std::min(255.0, static_cast<double>(displayWidth) + 1.0);
}
}  // namespace velmora
