// Reading a stream of an indicator's bytes into frames. The reader is fed whatever the port
// gave, in pieces of any size, and returns the whole frames found in them. It finds the start
// of a frame again after junk, keeps a frame split across feeds until its end comes, skips the
// 0xFF some adapters send on connect, and drops (and counts) frames whose checksum is wrong or
// whose content does not read.
//
// What counts as a bad frame: bytes with a frame's start and its end where the format puts them
// (or a line ended, for the line and pattern formats) whose checksum or content is wrong. Bytes
// that do not frame (junk, a frame cut short by a lost byte) are skipped, counted apart.
//
// The pattern language, for indicators of no known format: an ECMAScript regular expression
// (std::regex) with named groups, written (?<name>...), that matches one whole frame, ended by
// its last byte (for example "\r\n"), so that a frame cut by a feed is never read early. The
// names read:
//   weight     the weight: blanks, an optional sign, digits, an optional '.'; required
//   sign       '-' makes the weight negative ('+', blank or empty do not)
//   decimals   one digit: the decimals of a weight sent without its '.'
//   stable     matched: stable; not matched: in motion
//   motion     matched: in motion (used when there is no `stable` group)
//   overload   matched: over range      underload  matched: under range
//   net        matched: a net weight
// Without `stable` and `motion` every frame is stable. Any other group is only grouping.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/scale_frames.hpp"

namespace velmora {

// The plain ASCII line written as a pattern (the simulated indicator's frames for
// IndicatorFormat::Pattern, and an example for stations).
inline constexpr std::string_view kAsciiLinePattern =
    R"((?:(?<stable>ST)|US|(?<overload>OL)),(?:GS|(?<net>NT)),(?<sign>[+-]?) *)"
    R"((?<weight>[0-9.]+) *kg\r?\n)";

// What is wrong with a pattern, in a Chinese sentence (UTF-8); empty when it can be used.
std::string ScalePatternProblem(std::string_view pattern);

struct FixedFrameFormat;  // core/scale_frame_read.hpp

class ScaleFrameReader {
  public:
    // `pattern` is read for IndicatorFormat::Pattern only; a pattern with a problem reads no
    // frame (ScalePatternProblem tells why).
    explicit ScaleFrameReader(IndicatorFormat format, std::string pattern = {});
    ~ScaleFrameReader();
    ScaleFrameReader(ScaleFrameReader&&) noexcept;
    ScaleFrameReader& operator=(ScaleFrameReader&&) noexcept;

    // The whole frames completed by these bytes, in order.
    std::vector<ScaleFrame> feed(std::string_view bytes);

    IndicatorFormat format() const { return format_; }
    // Frames dropped: bad checksums and content that does not read.
    std::uint64_t badFrames() const { return badFrames_; }
    // Bytes skipped while looking for a frame's start.
    std::uint64_t skippedBytes() const { return skippedBytes_; }
    // Forgets a partial frame (after the port was closed and opened again).
    void reset();

  private:
    struct Pattern;
    std::size_t readFixed(const FixedFrameFormat& fixed, std::string_view buffer,
                          std::vector<ScaleFrame>& frames);
    std::size_t readLines(std::string_view buffer, std::vector<ScaleFrame>& frames);
    std::size_t readPattern(std::string_view buffer, std::vector<ScaleFrame>& frames);
    IndicatorFormat format_;
    std::unique_ptr<const Pattern> pattern_;
    std::string pending_;  // bytes not yet part of a whole frame
    std::uint64_t badFrames_ = 0;
    std::uint64_t skippedBytes_ = 0;
};

}  // namespace velmora
