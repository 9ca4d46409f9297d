// GbkText and GbkView: GBK texts never pass for plain (UTF-8) strings, nor these for them.
#include "core/gbk_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "core/conversions.hpp"
#include "tests/core/gbk_test_support.hpp"

namespace velmora {
namespace {

// Nothing turns into a GBK text without being named as one...
static_assert(!std::is_convertible_v<std::string, GbkText>);
static_assert(!std::is_convertible_v<std::string_view, GbkText>);
static_assert(!std::is_convertible_v<const char*, GbkText>);
static_assert(!std::is_convertible_v<std::string, GbkView>);
static_assert(!std::is_convertible_v<std::string_view, GbkView>);
static_assert(!std::is_convertible_v<const char*, GbkView>);
// ...and a GBK text turns into nothing else without bytes().
static_assert(!std::is_convertible_v<GbkText, std::string>);
static_assert(!std::is_convertible_v<GbkText, std::string_view>);
static_assert(!std::is_convertible_v<GbkView, std::string>);
static_assert(!std::is_convertible_v<GbkView, std::string_view>);
static_assert(!std::is_convertible_v<GbkView, GbkText>);
// A text is a view of itself, and named construction works.
static_assert(std::is_convertible_v<const GbkText&, GbkView>);
static_assert(std::is_constructible_v<GbkText, std::string>);
static_assert(std::is_constructible_v<GbkView, std::string_view>);
// The core's readers take GBK only: a plain string is refused at compile time.
template <typename T>
concept ReadableAsNumber = requires(const T& text) {
    TextToNumber(text);
};
static_assert(ReadableAsNumber<GbkText> && ReadableAsNumber<GbkView>);
static_assert(!ReadableAsNumber<std::string> && !ReadableAsNumber<std::string_view>);
static_assert(!ReadableAsNumber<const char*>);
// No comparison between the two kinds of text.
template <typename A, typename B>
concept EqualityComparable = requires(const A& a, const B& b) {
    a == b;
};
static_assert(EqualityComparable<GbkText, GbkText>);
static_assert(EqualityComparable<GbkText, GbkView>);
static_assert(!EqualityComparable<GbkText, std::string>);
static_assert(!EqualityComparable<GbkView, std::string_view>);
static_assert(!EqualityComparable<GbkText, const char*>);
// A GBK text costs what its bytes cost.
static_assert(sizeof(GbkText) == sizeof(std::string));
static_assert(sizeof(GbkView) == sizeof(std::string_view));

TEST(GbkText, HoldsItsBytesUnchanged) {
    const std::string bytes = "\xCB\xAE\xA1\xA1\xB7\xD6 14.0";  // 水　分 14.0
    const GbkText text(bytes);
    EXPECT_EQ(text.bytes(), bytes);
    EXPECT_EQ(text.size(), bytes.size());
    EXPECT_EQ(GbkView(text).bytes(), bytes);
    EXPECT_EQ(GbkText(GbkView(text)), text);
    EXPECT_TRUE(GbkText().empty());
}

TEST(GbkText, JoinsAndComparesAsBytes) {
    GbkText text("14.5"_gbk);
    text += "\xD4\xAA"_gbk;
    EXPECT_EQ(text, "14.5\xD4\xAA"_gbk);
    EXPECT_EQ(GbkText("a"_gbk) + "b"_gbk, "ab"_gbk);
    EXPECT_FALSE(text == "14.5"_gbk);
    EXPECT_EQ(CompareText(text, "14.5\xD4\xAA"_gbk), 0);
    EXPECT_EQ(std::move(text).bytes(), "14.5\xD4\xAA");
}

}  // namespace
}  // namespace velmora
