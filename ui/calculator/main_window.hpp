// MainWindow: the calculator, the program's start-up window.
#pragma once

#include <QWidget>
#include <memory>

#include "ui/price_list/price_list_settings.hpp"

namespace Ui {
class MainWindow;
}

namespace velmora {

class BalloonTip;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the last press of the price list button handed to the price list window, with what
    // that window wrote back.
    const PriceListSettings& priceListSettings() const { return priceListSettings_; }

  protected:
    // Enter, Esc and the picture box's mouse movements, for every control of the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnCreated();
    void OnCalculateClicked();   // 按钮3
    void OnClearClicked();       // 按钮2
    void OnPriceListClicked();   // 按钮4
    void OnStepSelected();       // 步长组合框
    void OnPictureMouseMoved();  // 图片框1
    bool OnKeyPressed(QObject* watched, int key);

    std::unique_ptr<Ui::MainWindow> ui_;
    BalloonTip* tip_;
    PriceListSettings priceListSettings_;
};

}  // namespace velmora
