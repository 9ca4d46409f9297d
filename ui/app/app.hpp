// Start-up and shutdown.
#pragma once

#include <memory>
#include <string_view>

class QApplication;
class QWidget;

namespace velmora {

// Start-up to shutdown; returns the exit code.
int RunApplication(int argc, char** argv);
// The same with another start-up window (the calculator in the program): a factory that
// throws or makes no window is the fatal error "载入启动窗口失败".
using StartWindowFactory = std::unique_ptr<QWidget> (*)();
int RunApplication(int argc, char** argv, StartWindowFactory makeWindow);

// The pieces of start-up, in the order RunApplication takes them after the application
// object exists; exposed for tests and the start-up benchmark.
// Loads Qt's own Chinese texts (qtbase_zh_CN) from the system's Qt translations; false when
// they are not installed.
bool InstallQtTranslator(QApplication& app);
// Round to nearest, every floating-point exception masked.
void SetDefaultFloatingPointMode();
// The fatal error handler of the core: the "错误" box with the error icon, then exit code -1.
void ShowFatalError(std::string_view fullText);

}  // namespace velmora
