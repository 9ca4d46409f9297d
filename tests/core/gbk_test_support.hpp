// GBK texts in the core's tests: a literal for bytes written out, and failures shown as bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/gbk_text.hpp"
#include "tests/core/gbk_literal.hpp"

namespace velmora {

inline void PrintTo(GbkView text, std::ostream* os) {
    *os << "GBK " << ::testing::PrintToString(std::string(text.bytes()));
}

inline void PrintTo(const GbkText& text, std::ostream* os) {
    PrintTo(GbkView(text), os);
}

}  // namespace velmora
