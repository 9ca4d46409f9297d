// Reading a GBK text character by character with full-width folding, as the number readers
// (TextToNumber, ToInteger) see it.
#pragma once

#include <string_view>

namespace velmora::detail {

// The end of the text: its last byte, a zero byte, or a lead byte without its second byte.
inline constexpr int kEndOfText = -1;
// A double-byte character that is copied unchanged by the folding. Its lead byte (0x80 or more)
// can never be part of a number, so the readers only need to know that something else is here.
inline constexpr int kOtherCharacter = 0x80;

// Returns the next character of the folded text and moves `pos` past it: an ASCII byte,
// kOtherCharacter or kEndOfText. Folding turns the ideographic space into " ", the full-width
// tilde into "~", the two stars into "*", and the full-width forms 0xA3 0xA1..0xFE into the
// ASCII characters 0x21..0x7E.
inline int ReadFolded(const unsigned char*& pos, const unsigned char* end) {
    if (pos == end)
        return kEndOfText;
    const unsigned lead = *pos;
    if (lead < 0x80) {
        if (lead == 0)
            return kEndOfText;
        ++pos;
        return static_cast<int>(lead);
    }
    if (end - pos < 2 || pos[1] == 0) {
        pos = end;  // a lead byte that is the last byte of the text is dropped
        return kEndOfText;
    }
    const unsigned second = pos[1];
    pos += 2;
    if (lead == 0xA3) {
        if (second >= 0xA1 && second <= 0xFE)
            return static_cast<int>(second - 0x80);
        return kOtherCharacter;
    }
    if (lead == 0xA1) {
        if (second == 0xA1)
            return ' ';
        if (second == 0xAB)
            return '~';
        if (second == 0xEE || second == 0xEF)
            return '*';
    }
    return kOtherCharacter;
}

inline bool IsWhiteSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// Skips the white space at the start of a text; returns the first other character.
inline int SkipWhiteSpace(const unsigned char*& pos, const unsigned char* end) {
    int c = ReadFolded(pos, end);
    while (IsWhiteSpace(c))
        c = ReadFolded(pos, end);
    return c;
}

// Skips leading white space and an optional sign; returns the first character after them.
inline int SkipWhiteSpaceAndSign(const unsigned char*& pos, const unsigned char* end,
                                 bool& negative) {
    int c = SkipWhiteSpace(pos, end);
    negative = c == '-';
    if (c == '+' || c == '-')
        c = ReadFolded(pos, end);
    return c;
}

}  // namespace velmora::detail
