// Deciphering: a small stream cipher over byte blocks, and the maker's texts of the
// calculator window, which the program holds only in enciphered form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/gbk_text.hpp"

namespace velmora {

// Deciphers (or enciphers: the operation is its own inverse) a block of bytes with the key
// text, in block mode: the whole block at once under one key stream. The cipher is RC4.
// An empty key leaves the block unchanged.
std::vector<std::uint8_t> Decipher(std::span<const std::uint8_t> block, std::string_view key);

// The nine texts that exist in the program only enciphered, each with its own key.
enum class MakerText {
    WindowCaption,
    LinkAddress,
    LinkCaption,
    RightsNotice,
    TipLine1,
    TipLine2,
    TipLine3,
    TipLine4,
    TipLine5,
};
inline constexpr int kMakerTextCount = 9;

// The stored block and key of a text, for checks.
std::span<const std::uint8_t> EncipheredBlock(MakerText text);
std::string_view CipherKey(MakerText text);

// Deciphers the text now; the bytes up to the first zero byte make the text (GBK).
GbkText DecipherText(MakerText text);

}  // namespace velmora
