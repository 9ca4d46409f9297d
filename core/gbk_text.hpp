// GBK text in a type of its own: the core's texts, the price list grid's cells and the price
// list's title. A plain std::string is UTF-8 everywhere in the program; GbkText and GbkView never
// turn into one, nor one into them, without a word in the code: constructing one from bytes is
// explicit, and bytes() hands the bytes out. Between GBK and UTF-8 or QString, only
// ui/platform/gbk converts.
//
// GbkText owns its bytes (a std::string, nothing more); GbkView looks at bytes another object
// owns, as std::string_view does. A GbkText is a GbkView wherever one is taken.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

class GbkView;

class GbkText {
  public:
    GbkText() = default;
    // The bytes must be GBK (ASCII is GBK too).
    explicit GbkText(std::string bytes) noexcept : bytes_(std::move(bytes)) {}
    explicit GbkText(std::string_view bytes) : bytes_(bytes) {}
    explicit GbkText(const char* bytes) : bytes_(bytes) {}
    inline explicit GbkText(GbkView view);

    const std::string& bytes() const& noexcept { return bytes_; }
    // The bytes taken out of a text that is no longer needed.
    std::string bytes() && noexcept { return std::move(bytes_); }
    bool empty() const noexcept { return bytes_.empty(); }
    std::size_t size() const noexcept { return bytes_.size(); }

    inline GbkText& operator+=(GbkView more);

    friend bool operator==(const GbkText&, const GbkText&) = default;

  private:
    std::string bytes_;
};

class GbkView {
  public:
    constexpr GbkView() noexcept = default;
    // The bytes must be GBK and outlive the view.
    constexpr explicit GbkView(std::string_view bytes) noexcept : bytes_(bytes) {}
    // A text is a view of itself: both are GBK.
    GbkView(const GbkText& text) noexcept : bytes_(text.bytes()) {}  // NOLINT(*-explicit-*)

    constexpr std::string_view bytes() const noexcept { return bytes_; }
    constexpr bool empty() const noexcept { return bytes_.empty(); }
    constexpr std::size_t size() const noexcept { return bytes_.size(); }

    friend constexpr bool operator==(GbkView, GbkView) = default;

  private:
    std::string_view bytes_;
};

GbkText::GbkText(GbkView view) : bytes_(view.bytes()) {}

GbkText& GbkText::operator+=(GbkView more) {
    bytes_.append(more.bytes());
    return *this;
}

inline GbkText operator+(GbkText first, GbkView second) {
    first += second;
    return first;
}

}  // namespace velmora
