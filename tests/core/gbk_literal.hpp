// "14.5"_gbk, "\xD4\xAA"_gbk: GBK bytes written out in a test. They must be GBK: ASCII or
// escaped bytes, never a Chinese character typed into the source, which the compiler stores as
// UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/gbk_text.hpp"

namespace velmora {

constexpr GbkView operator""_gbk(const char* bytes, std::size_t size) {
    return GbkView(std::string_view(bytes, size));
}

}  // namespace velmora
