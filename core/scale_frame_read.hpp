// One whole frame of each format read into a ScaleFrame (without its `raw`, which the reader
// fills): what ScaleFrameReader does once it has found a frame's bytes. Empty when the frame's
// checksum or content is wrong. The formats' bytes are described in core/scale_frames.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/fixed_decimal.hpp"
#include "core/scale_frames.hpp"

namespace velmora {

std::optional<ScaleFrame> ReadYaohuaA9Frame(std::string_view frame);   // 12 bytes
std::optional<ScaleFrame> ReadYaohuaA12Frame(std::string_view frame);  // 15 bytes
std::optional<ScaleFrame> ReadToledoFrame(std::string_view frame);     // 18 bytes
// A line from its status on, its terminator removed: "ST,GS,+0012.345kg".
std::optional<ScaleFrame> ReadAsciiLineFrame(std::string_view line);

// How a format of frames of fixed length is found in a stream.
struct FixedFrameFormat {
    std::size_t length;
    bool (*starts)(std::string_view rest);   // could a frame start here (as far as bytes came)
    bool (*framed)(std::string_view frame);  // the frame's end is where the format puts it
    std::optional<ScaleFrame> (*read)(std::string_view frame);
};

// A weight written with its point: blanks, an optional sign, blanks, digits with at most one
// '.' (also last) and at most four decimals; `decimals` is set to the decimals written.
std::optional<FixedDecimal> ReadPointedWeight(std::string_view text, int& decimals);

// A byte's low 7 bits (a 7-bit byte's parity in bit 7 dropped).
std::uint8_t Low7(char c);

}  // namespace velmora
