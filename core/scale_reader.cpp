/*
 * Finds frames in a byte stream that arrives in pieces of any size. feed appends new bytes to
 * pending_, lets the reader for the format take what it can, and erases the bytes that reader
 * reports as used; the rest waits for the next call. Fixed-length frames, text lines and patterns
 * each have their own way of finding a frame and of getting past junk. Bytes belonging to no frame
 * are added to skippedBytes_, while something shaped like a frame that does not read adds one to
 * badFrames_. A pattern is compiled once, in the constructor.
 */
#include "core/scale_reader.hpp"

#include "core/scale_frame_read.hpp"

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
// The most bytes without a match that are kept for a frame still arriving.
constexpr std::size_t kPatternWindow = 1024;

// The next place from `from` on where a frame's status begins.
std::size_t NextStatus(std::string_view line, std::size_t from) {
    // npos is the largest value, so a token that is not found never wins the minimum.
    std::size_t best = std::string_view::npos;
    for (const std::string_view token : {"ST,", "US,", "OL,"})
        best = std::min(best, line.find(token, from));
    return best;
}

// Blanks, control characters and bytes from 0x7F up do not count, whether char is signed or not.
bool HasPrintable(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

// A pattern ready to match: the expression without its groups' names, and which group each
// name was.
struct ScaleFrameReader::Pattern {
    std::regex expression;
    // Numbers of capture groups; 0 means the pattern has no such group, since group 0 is the whole
    // match.
    int weight = 0, sign = 0, decimals = 0, stable = 0, motion = 0, overload = 0, underload = 0,
        net = 0;
};

namespace {

struct CompiledPattern {
    std::string problem;
    std::optional<std::regex> expression;
    std::array<int, 8> groups{};  // weight sign decimals stable motion overload underload net
};

// The order must match `groups` in CompiledPattern and the constructor's copying by index.
constexpr std::array<std::string_view, 8> kGroupNames{"weight", "sign",     "decimals",  "stable",
                                                      "motion", "overload", "underload", "net"};

// std::regex has no named groups, so the names are removed and each known one is remembered by its
// group number. "(?<weight>\d+)(kg)" becomes "(\d+)(kg)" with weight as group 1. The scan must
// count groups exactly as the regex engine does, or the numbers would point at the wrong text.
CompiledPattern CompilePattern(std::string_view pattern) {
    CompiledPattern compiled;
    std::string plain;
    int group = 0;
    bool inClass = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // An escaped character is copied with its backslash, so "\(" neither counts as a group nor
        // "\[" opens a class.
        if (c == '\\' && i + 1 < pattern.size()) {
            plain += pattern.substr(i, 2);
            ++i;
            continue;
        }
        // Inside a class a parenthesis is an ordinary character and must not be counted.
        if (inClass) {
            inClass = c != ']';
            plain += c;
            continue;
        }
        if (c == '[') {
            inClass = true;
            plain += c;
            // A ']' directly after '[' is copied here, so it does not end the class in this scan.
            if (i + 1 < pattern.size() && pattern[i + 1] == ']')
                plain += pattern[++i];
            continue;
        }
        // "(?<=" and "(?<!" look like the start of a name but are not one; they pass through
        // unchanged.
        if (c == '(' && pattern.substr(i, 3) == "(?<" && pattern.substr(i, 4) != "(?<=" &&
            pattern.substr(i, 4) != "(?<!") {
            const std::size_t end = pattern.find('>', i + 3);
            if (end == std::string_view::npos) {
                compiled.problem = "格式中的组名没有以“>”结束";
                return compiled;
            }
            const std::string_view name = pattern.substr(i + 3, end - i - 3);
            const auto known = std::find(kGroupNames.begin(), kGroupNames.end(), name);
            // A group with an unknown name still captures, so it takes a number even though the
            // name is ignored.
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
        // "(?:", "(?=" and the like capture nothing and take no number.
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
    // An expression that matches nothing at all would succeed at every position without taking a
    // byte.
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

// A pattern with a problem leaves pattern_ empty, and feed then drops its input as skipped.
// ScalePatternProblem gives the reason in words.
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

// These are defined here because deleting the Pattern that pattern_ owns needs its complete type,
// which this file alone defines.
ScaleFrameReader::~ScaleFrameReader() = default;
ScaleFrameReader::ScaleFrameReader(ScaleFrameReader&&) noexcept = default;
ScaleFrameReader& ScaleFrameReader::operator=(ScaleFrameReader&&) noexcept = default;

// Drops a half-received frame; the counters stay as they are.
void ScaleFrameReader::reset() {
    pending_.clear();
}

namespace {

// The `starts` functions read rest[0] unchecked; readFixed calls them only while bytes remain.
const FixedFrameFormat kYaohuaA9{kA9Length, [](std::string_view rest) { return rest[0] == '\x02'; },
                                 [](std::string_view f) { return f[11] == '\x03'; },
                                 ReadYaohuaA9Frame};
const FixedFrameFormat kYaohuaA12{
    kA12Length,
    [](std::string_view rest) {
        // A lone 'W' at the end of the buffer passes, so it waits for the next byte to decide.
        return rest[0] == 'W' && (rest.size() < 2 || rest[1] == 'G' || rest[1] == 'N');
    },
    [](std::string_view f) { return f[13] == '\r' && f[14] == '\n'; }, ReadYaohuaA12Frame};
const FixedFrameFormat kToledo{
    kToledoLength, [](std::string_view rest) { return Low7(rest[0]) == 0x02; },
    [](std::string_view f) { return Low7(f[16]) == '\r'; }, ReadToledoFrame};

}  // namespace

std::vector<ScaleFrame> ScaleFrameReader::feed(std::string_view bytes) {
    std::vector<ScaleFrame> frames;
    pending_.append(bytes);
    // This view points into pending_, so pending_ must not change until the erase below. Each
    // frame's `raw` is a copy and outlives it.
    const std::string_view buffer = pending_;
    // By default everything is used up, which is what happens to the bytes when no pattern
    // compiled.
    std::size_t used = buffer.size();
    switch (format_) {
        case IndicatorFormat::YaohuaA9:
            used = readFixed(kYaohuaA9, buffer, frames);
            break;
        case IndicatorFormat::YaohuaA12:
            used = readFixed(kYaohuaA12, buffer, frames);
            break;
        case IndicatorFormat::ToledoContinuous:
            used = readFixed(kToledo, buffer, frames);
            break;
        case IndicatorFormat::AsciiLine:
            used = readLines(buffer, frames);
            break;
        case IndicatorFormat::Pattern:
            if (pattern_)
                used = readPattern(buffer, frames);
            else
                skippedBytes_ += buffer.size();
            break;
    }
    pending_.erase(0, used);
    return frames;
}

// Returns how many bytes are done with. Given 5 junk bytes, a whole 12-byte frame and the first 3
// bytes of the next, it returns 17 and counts 5 as skipped.
std::size_t ScaleFrameReader::readFixed(const FixedFrameFormat& fixed, std::string_view buffer,
                                        std::vector<ScaleFrame>& frames) {
    std::size_t pos = 0;
    while (pos < buffer.size()) {
        const std::string_view rest = buffer.substr(pos);
        if (!fixed.starts(rest)) {
            ++pos;
            ++skippedBytes_;
            continue;
        }
        // A possible frame is still arriving, so its bytes stay for the next call.
        if (rest.size() < fixed.length)
            break;
        const std::string_view candidate = rest.substr(0, fixed.length);
        // The start byte was a chance match. Just one byte is passed over, since the real start
        // may lie within this stretch.
        if (!fixed.framed(candidate)) {
            ++pos;
            ++skippedBytes_;
            continue;
        }
        if (std::optional<ScaleFrame> frame = fixed.read(candidate)) {
            frame->raw = candidate;
            frames.push_back(std::move(*frame));
        } else {
            // Start and end were in place but the checksum or content was wrong, so the whole
            // length is dropped as one bad frame.
            ++badFrames_;
        }
        pos += fixed.length;
    }
    return pos;
}

std::size_t ScaleFrameReader::readLines(std::string_view buffer, std::vector<ScaleFrame>& frames) {
    std::size_t pos = 0;
    while (pos < buffer.size()) {
        const std::size_t end = buffer.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            // Without this limit a stream that has no line ends would make pending_ grow for ever.
            if (buffer.size() - pos > kLongestLine) {
                skippedBytes_ += buffer.size() - pos;
                pos = buffer.size();
            }
            break;
        }
        std::size_t next = end + 1;
        if (buffer[end] == '\r') {
            // Taking the line now would split a CR LF pair and leave the LF to be counted as a
            // skipped byte. A line ended by CR alone is therefore read when the next byte arrives.
            if (next == buffer.size())
                break;  // the LF may follow
            if (buffer[next] == '\n')
                ++next;
        }
        const std::string_view line = buffer.substr(pos, end - pos);
        // The frame begins at the first status that reads, after any junk.
        std::optional<ScaleFrame> frame;
        std::size_t start = NextStatus(line, 0);
        // Tries each status in turn, since a cut-off line may run into a whole one. In
        // "ST,GST,GS,+0012.345kg" the try at 0 fails and the one at 4 reads, so 4 bytes are
        // skipped.
        for (; start != std::string_view::npos && !frame; start = NextStatus(line, start + 1)) {
            frame = ReadAsciiLineFrame(line.substr(start));
            // Leaves before the loop's step moves `start`, which is needed below as the frame's
            // position.
            if (frame)
                break;
        }
        if (frame) {
            skippedBytes_ += start;
            // `raw` includes the line end but not the junk before the status.
            frame->raw = buffer.substr(pos + start, next - pos - start);
            frames.push_back(std::move(*frame));
        } else if (HasPrintable(line)) {
            ++badFrames_;
        } else {
            // An empty or blank line is no failed frame; its bytes, line end included, are merely
            // skipped.
            skippedBytes_ += next - pos;
        }
        pos = next;
    }
    return pos;
}

std::size_t ScaleFrameReader::readPattern(std::string_view buffer,
                                          std::vector<ScaleFrame>& frames) {
    std::size_t pos = 0;
    std::match_results<std::string_view::const_iterator> match;
    const auto search = [&] {
        try {
            // The search begins at `pos`, so match.position is relative to it and `pos` is added
            // back below.
            return std::regex_search(buffer.begin() + static_cast<std::ptrdiff_t>(pos),
                                     buffer.end(), match, pattern_->expression);
        } catch (const std::regex_error&) {
            // Too complex for these bytes: they are given up, the next ones tried afresh.
            skippedBytes_ += buffer.size() - pos;
            pos = buffer.size();
            // Returning false ends the loop, and with `pos` at the end feed erases the whole
            // buffer.
            return false;
        }
    };
    while (pos < buffer.size() && search()) {
        const std::size_t start = pos + static_cast<std::size_t>(match.position(0));
        const std::size_t length = static_cast<std::size_t>(match.length(0));
        skippedBytes_ += start - pos;
        // At least one byte is passed, because a match can have no length, as with a lookahead,
        // and the loop would then not move on.
        pos = start + std::max<std::size_t>(length, 1);
        const auto matched = [&](int group) {
            // A group that matched empty text counts as absent, so an optional flag such as
            // (?<net>N?) works.
            return group != 0 && match[group].matched && match[group].length() > 0;
        };
        // A group that took no part in the match has length 0 and gives empty text.
        const auto text = [&](int group) {
            return group == 0
                       ? std::string_view()
                       : std::string_view(&*buffer.begin() + (match[group].first - buffer.begin()),
                                          static_cast<std::size_t>(match[group].length()));
        };
        ScaleFrame frame;
        std::optional<FixedDecimal> weight =
            ReadPointedWeight(text(pattern_->weight), frame.decimals);
        // A point written in the weight takes precedence over the decimals group.
        if (weight && matched(pattern_->decimals) &&
            text(pattern_->weight).find('.') == std::string_view::npos) {
            const std::string_view places = text(pattern_->decimals);
            if (places.size() == 1 && places[0] >= '0' && places[0] <= '4') {
                frame.decimals = places[0] - '0';
                std::int64_t units = weight->units();
                // The weight was read as a whole number, so its units divide evenly by up to 10^4.
                // "3654" with decimals "2" goes from 36540000 units to 365400, which is 36.54.
                for (int i = 0; i < frame.decimals; ++i)
                    units /= 10;
                weight = FixedDecimal::fromUnits(units);
            } else {
                // Decimals outside 0 to 4 leave the scale unknown, so the match counts as a bad
                // frame.
                weight.reset();
            }
        }
        if (!weight) {
            ++badFrames_;
            continue;
        }
        frame.kilograms =
            text(pattern_->sign).find('-') != std::string_view::npos ? -*weight : *weight;
        // A stable group decides by being present, a motion group by being absent. If the pattern
        // has both, stable decides; with neither, the frame counts as stable.
        frame.stableFlag = pattern_->stable   ? matched(pattern_->stable)
                           : pattern_->motion ? !matched(pattern_->motion)
                                              : true;
        frame.overload = matched(pattern_->overload);
        frame.underload = matched(pattern_->underload);
        frame.net = matched(pattern_->net);
        frame.raw = buffer.substr(start, length);
        frames.push_back(std::move(frame));
    }
    // The tail may be the start of a frame, so its last 1024 bytes are kept. With 1500 left over,
    // 476 are skipped.
    if (buffer.size() - pos > kPatternWindow) {
        skippedBytes_ += buffer.size() - kPatternWindow - pos;
        pos = buffer.size() - kPatternWindow;
    }
    return pos;
}

}  // namespace velmora
