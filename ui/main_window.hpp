// MainWindow: the calculator, the program's start-up window.
#pragma once

#include <QWidget>

namespace velmora {

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
};

}  // namespace velmora
