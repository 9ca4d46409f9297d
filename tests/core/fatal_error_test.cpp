/*
 * Checks the wording of a fatal error and how the process ends, with the default handler and with
 * an installed one.
 */
#include "core/fatal_error.hpp"

#include <gtest/gtest.h>

#include "tests/core/exit_code.hpp"
#include "tests/core/gbk_test_support.hpp"

namespace velmora {
namespace {

TEST(FatalError, TextHasTheFixedWordsTheMessageAndOneLineBreak) {
    // "运行时出错!\r\n\r\n错误信息：" + message + "\r\n"
    EXPECT_EQ(FatalErrorText("abc"_gbk),
              "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n"
              "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA"
              "abc\r\n"_gbk);
}

TEST(FatalErrorDeathTest, DefaultHandlerEndsWithExitCodeMinusOne) {
    EXPECT_EXIT(FatalError("boom"_gbk), ::testing::ExitedWithCode(kExitCodeMinusOneAsSeen), "boom");
}

[[noreturn]] void ExitWith7(GbkView) {
    std::_Exit(7);
}

// The handler is installed inside the statement, which runs in the child process, so tests in this
// process keep the default. Code 7 cannot be mistaken for the default ending.
TEST(FatalErrorDeathTest, InstalledHandlerIsCalled) {
    EXPECT_EXIT(
        {
            SetFatalErrorHandler(&ExitWith7);
            FatalError("x"_gbk);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace velmora
