// PLACEHOLDER: the real calculator window replaces it.
#include "ui/main_window.hpp"

namespace velmora {
MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {}
MainWindow::~MainWindow() = default;
}  // namespace velmora
