#include "core/scale_reader.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <regex>

namespace velmora {
namespace {

constexpr std::size_t kA9Length = 12;
constexpr std::size_t kA12Length = 15;
constexpr std::size_t kToledoLength = 18;
// A line or a pattern's frame longer than this is junk, not a frame being received.
constexpr std::size_t kLongestLine = 256;
constexpr std::size_t kPatternWindow = 1024;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::uint8_t Low7(char c) {
    return static_cast<std::uint8_t>(c) & 0x7Fu;
}

std::optional<int> HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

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
    for (int places = decimals; places < FixedDecimal::kPlaces; ++places)
        value *= 10;
    return FixedDecimal::fromUnits(negative ? -value : value);
}

// A weight written with its point: blanks, an optional sign, blanks, digits with at most one
// '.' and at most four decimals.
std::optional<FixedDecimal> PointedWeight(std::string_view text, int& decimals) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = Trimmed(text.substr(1));
    }
    if (!text.empty() && text.back() == '.')
        text.remove_suffix(1);
    const std::size_t point = text.find('.');
    decimals = point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
    std::optional<FixedDecimal> value = ParseFixedDecimal(text);
    if (!value || (point != std::string_view::npos && point == 0))
        return std::nullopt;
    return negative ? -*value : *value;
}

std::optional<ScaleFrame> ReadYaohuaA9(std::string_view b) {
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

std::optional<ScaleFrame> ReadYaohuaA12(std::string_view b) {
    if (b.substr(9, 2) != "kg" || !HexMatches(b[11], b[12], XorOf(b.substr(0, 11))))
        return std::nullopt;
    ScaleFrame frame;
    frame.net = b[1] == 'N';
    const std::string_view weight = Trimmed(b.substr(2, 7));
    if (weight == "OL" || weight == "LO") {
        frame.overload = weight == "OL";
        frame.underload = weight == "LO";
        return frame;
    }
    if (weight.find_first_not_of("-.0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::optional<FixedDecimal> value = PointedWeight(weight, frame.decimals);
    if (!value)
        return std::nullopt;
    frame.kilograms = *value;
    return frame;
}

std::optional<ScaleFrame> ReadToledo(std::string_view b) {
    const std::uint8_t a = Low7(b[1]);
    const std::uint8_t s = Low7(b[2]);
    const std::uint8_t c = Low7(b[3]);
    if (Low7(b[17]) != ToledoChecksum(b.substr(0, 17)) || (a & 0x20) == 0 || (s & 0x20) == 0 ||
        (c & 0x20) == 0 || (a & 0x07) == 7)
        return std::nullopt;
    ScaleFrame frame;
    const int point = (a & 0x07) - 2;  // -2: ×100, -1: ×10, 0..4 decimals
    frame.decimals = std::max(point, 0);
    const bool negative = (s & 0x02) != 0;
    frame.net = (s & 0x01) != 0;
    const bool outOfRange = (s & 0x04) != 0;
    frame.overload = outOfRange && !negative;
    frame.underload = outOfRange && negative;
    frame.stableFlag = (s & 0x08) == 0;
    frame.kilogramUnit = (s & 0x10) != 0 && (c & 0x07) == 0;
    std::string digits(12, ' ');
    for (std::size_t i = 0; i < 12; ++i)
        digits[i] = static_cast<char>(Low7(b[4 + i]));
    const std::optional<FixedDecimal> weight =
        DigitsWeight(std::string_view(digits).substr(0, 6), point, negative);
    const std::optional<FixedDecimal> tare =
        DigitsWeight(std::string_view(digits).substr(6, 6), point, false);
    if (!weight || !tare)
        return std::nullopt;
    frame.kilograms = *weight;
    frame.tareKilograms = *tare;
    return frame;
}

// "ST,GS,+0012.345kg" from its status on (the terminator removed).
std::optional<ScaleFrame> ReadAsciiLine(std::string_view line) {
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
    const std::optional<FixedDecimal> value = PointedWeight(weight, frame.decimals);
    if (!value && !frame.overload)
        return std::nullopt;
    frame.kilograms = value.value_or(FixedDecimal{});
    if (!value)
        frame.decimals = 0;
    return frame;
}

// Where a line's frame begins: its status, after any junk.
std::size_t AsciiLineStart(std::string_view line) {
    std::size_t best = std::string_view::npos;
    for (const std::string_view token : {"ST,", "US,", "OL,"})
        best = std::min(best, line.find(token));
    return best;
}

bool HasPrintable(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

// A pattern ready to match: the expression without its groups' names, and which group each
// name was.
struct ScaleFrameReader::Pattern {
    std::regex expression;
    int weight = 0, sign = 0, decimals = 0, stable = 0, motion = 0, overload = 0, underload = 0,
        net = 0;
};

namespace {

struct CompiledPattern {
    std::string problem;
    std::optional<std::regex> expression;
    std::array<int, 8> groups{};  // weight sign decimals stable motion overload underload net
};

constexpr std::array<std::string_view, 8> kGroupNames{"weight", "sign",     "decimals",  "stable",
                                                      "motion", "overload", "underload", "net"};

CompiledPattern CompilePattern(std::string_view pattern) {
    CompiledPattern compiled;
    std::string plain;
    int group = 0;
    bool inClass = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            plain += pattern.substr(i, 2);
            ++i;
            continue;
        }
        if (inClass) {
            inClass = c != ']';
            plain += c;
            continue;
        }
        if (c == '[') {
            inClass = true;
            plain += c;
            if (i + 1 < pattern.size() && pattern[i + 1] == ']')
                plain += pattern[++i];
            continue;
        }
        if (c == '(' && pattern.substr(i, 3) == "(?<" && pattern.substr(i, 4) != "(?<=" &&
            pattern.substr(i, 4) != "(?<!") {
            const std::size_t end = pattern.find('>', i + 3);
            if (end == std::string_view::npos) {
                compiled.problem = "格式中的组名没有以“>”结束";
                return compiled;
            }
            const std::string_view name = pattern.substr(i + 3, end - i - 3);
            const auto known = std::find(kGroupNames.begin(), kGroupNames.end(), name);
            ++group;
            if (known != kGroupNames.end()) {
                int& slot = compiled.groups[known - kGroupNames.begin()];
                if (slot != 0) {
                    compiled.problem = "格式中的组名“" + std::string(name) + "”出现了两次";
                    return compiled;
                }
                slot = group;
            }
            plain += '(';
            i = end;
            continue;
        }
        if (c == '(' && (i + 1 >= pattern.size() || pattern[i + 1] != '?'))
            ++group;
        plain += c;
    }
    if (compiled.groups[0] == 0) {
        compiled.problem = "格式中没有重量组 (?<weight>…)";
        return compiled;
    }
    try {
        compiled.expression.emplace(plain, std::regex::ECMAScript | std::regex::optimize);
    } catch (const std::regex_error&) {
        compiled.problem = "格式不是有效的正则表达式";
        return compiled;
    }
    if (std::regex_match(std::string(), *compiled.expression)) {
        compiled.problem = "格式能匹配空的内容，读不出帧";
        compiled.expression.reset();
    }
    return compiled;
}

}  // namespace

std::string ScalePatternProblem(std::string_view pattern) {
    return CompilePattern(pattern).problem;
}

ScaleFrameReader::ScaleFrameReader(IndicatorFormat format, std::string pattern) : format_(format) {
    if (format != IndicatorFormat::Pattern)
        return;
    CompiledPattern compiled = CompilePattern(pattern);
    if (!compiled.problem.empty())
        return;
    auto ready = std::make_unique<Pattern>();
    ready->expression = std::move(*compiled.expression);
    const std::array<int, 8>& g = compiled.groups;
    ready->weight = g[0];
    ready->sign = g[1];
    ready->decimals = g[2];
    ready->stable = g[3];
    ready->motion = g[4];
    ready->overload = g[5];
    ready->underload = g[6];
    ready->net = g[7];
    pattern_ = std::move(ready);
}

ScaleFrameReader::~ScaleFrameReader() = default;
ScaleFrameReader::ScaleFrameReader(ScaleFrameReader&&) noexcept = default;
ScaleFrameReader& ScaleFrameReader::operator=(ScaleFrameReader&&) noexcept = default;

void ScaleFrameReader::reset() {
    pending_.clear();
}

namespace {

struct FixedFormat {
    std::size_t length;
    bool (*starts)(std::string_view rest);  // could a frame start here (as far as bytes came)
    bool (*framed)(std::string_view frame);
    std::optional<ScaleFrame> (*read)(std::string_view frame);
};

const FixedFormat kYaohuaA9{kA9Length, [](std::string_view rest) { return rest[0] == '\x02'; },
                            [](std::string_view f) { return f[11] == '\x03'; }, ReadYaohuaA9};
const FixedFormat kYaohuaA12{
    kA12Length,
    [](std::string_view rest) {
        return rest[0] == 'W' && (rest.size() < 2 || rest[1] == 'G' || rest[1] == 'N');
    },
    [](std::string_view f) { return f[13] == '\r' && f[14] == '\n'; }, ReadYaohuaA12};
const FixedFormat kToledo{kToledoLength,
                          [](std::string_view rest) { return Low7(rest[0]) == 0x02; },
                          [](std::string_view f) { return Low7(f[16]) == '\r'; }, ReadToledo};

}  // namespace

std::vector<ScaleFrame> ScaleFrameReader::feed(std::string_view bytes) {
    std::vector<ScaleFrame> frames;
    pending_.append(bytes);
    const std::string_view buffer = pending_;
    std::size_t pos = 0;

    const FixedFormat* fixed = format_ == IndicatorFormat::YaohuaA9           ? &kYaohuaA9
                               : format_ == IndicatorFormat::YaohuaA12        ? &kYaohuaA12
                               : format_ == IndicatorFormat::ToledoContinuous ? &kToledo
                                                                              : nullptr;
    if (fixed) {
        while (pos < buffer.size()) {
            const std::string_view rest = buffer.substr(pos);
            if (!fixed->starts(rest)) {
                ++pos;
                ++skippedBytes_;
                continue;
            }
            if (rest.size() < fixed->length)
                break;
            const std::string_view candidate = rest.substr(0, fixed->length);
            if (!fixed->framed(candidate)) {
                ++pos;
                ++skippedBytes_;
                continue;
            }
            if (std::optional<ScaleFrame> frame = fixed->read(candidate)) {
                frame->raw = candidate;
                frames.push_back(std::move(*frame));
            } else {
                ++badFrames_;
            }
            pos += fixed->length;
        }
    } else if (format_ == IndicatorFormat::AsciiLine) {
        while (pos < buffer.size()) {
            const std::size_t end = buffer.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) {
                if (buffer.size() - pos > kLongestLine) {
                    skippedBytes_ += buffer.size() - pos;
                    pos = buffer.size();
                }
                break;
            }
            std::size_t next = end + 1;
            if (buffer[end] == '\r') {
                if (next == buffer.size())
                    break;  // the LF may follow
                if (buffer[next] == '\n')
                    ++next;
            }
            const std::string_view line = buffer.substr(pos, end - pos);
            const std::size_t start = AsciiLineStart(line);
            std::optional<ScaleFrame> frame;
            if (start != std::string_view::npos)
                frame = ReadAsciiLine(line.substr(start));
            if (frame) {
                skippedBytes_ += start;
                frame->raw = buffer.substr(pos + start, next - pos - start);
                frames.push_back(std::move(*frame));
            } else if (HasPrintable(line)) {
                ++badFrames_;
            } else {
                skippedBytes_ += next - pos;
            }
            pos = next;
        }
    } else if (pattern_) {
        std::match_results<std::string_view::const_iterator> match;
        while (pos < buffer.size() &&
               std::regex_search(buffer.begin() + static_cast<std::ptrdiff_t>(pos), buffer.end(),
                                 match, pattern_->expression)) {
            const std::size_t start = pos + static_cast<std::size_t>(match.position(0));
            const std::size_t length = static_cast<std::size_t>(match.length(0));
            skippedBytes_ += start - pos;
            pos = start + std::max<std::size_t>(length, 1);
            const auto matched = [&](int group) {
                return group != 0 && match[group].matched && match[group].length() > 0;
            };
            const auto text = [&](int group) {
                return group == 0 ? std::string_view()
                                  : std::string_view(
                                        &*buffer.begin() + (match[group].first - buffer.begin()),
                                        static_cast<std::size_t>(match[group].length()));
            };
            ScaleFrame frame;
            std::optional<FixedDecimal> weight =
                PointedWeight(text(pattern_->weight), frame.decimals);
            if (weight && matched(pattern_->decimals) &&
                text(pattern_->weight).find('.') == std::string_view::npos) {
                const std::string_view places = text(pattern_->decimals);
                if (places.size() == 1 && places[0] >= '0' && places[0] <= '4') {
                    frame.decimals = places[0] - '0';
                    std::int64_t units = weight->units();
                    for (int i = 0; i < frame.decimals; ++i)
                        units /= 10;
                    weight = FixedDecimal::fromUnits(units);
                } else {
                    weight.reset();
                }
            }
            if (!weight) {
                ++badFrames_;
                continue;
            }
            frame.kilograms = Trimmed(text(pattern_->sign)) == "-" ? -*weight : *weight;
            frame.stableFlag = pattern_->stable   ? matched(pattern_->stable)
                               : pattern_->motion ? !matched(pattern_->motion)
                                                  : true;
            frame.overload = matched(pattern_->overload);
            frame.underload = matched(pattern_->underload);
            frame.net = matched(pattern_->net);
            frame.raw = buffer.substr(start, length);
            frames.push_back(std::move(frame));
        }
        if (buffer.size() - pos > kPatternWindow) {
            skippedBytes_ += buffer.size() - kPatternWindow - pos;
            pos = buffer.size() - kPatternWindow;
        }
    } else {
        skippedBytes_ += buffer.size();
        pos = buffer.size();
    }
    pending_.erase(0, pos);
    return frames;
}

}  // namespace velmora
