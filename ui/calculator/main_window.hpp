// MainWindow: the calculator, the program's start-up window.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "ui/ledger/ledger_face.hpp"
#include "ui/price_list/price_list_settings.hpp"

class QPushButton;

namespace Ui {
class MainWindow;
}

namespace velmora {

class BalloonTip;
class LedgerSession;
class ScaleAttachment;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the last press of the price list button handed to the price list window, with what
    // that window wrote back.
    const PriceListSettings& priceListSettings() const { return priceListSettings_; }

    // The ledger file that recording a lot writes (the user's data folder unless set); it is
    // opened only when a lot is recorded or the ledger is shown.
    void setLedgerFile(const QString& file);

    // The weighbridge's settings file (地磅设置); with a scale set up there, the live weight's
    // panel goes below the controls. Until this is called the calculator knows no scale.
    void useScaleSettings(const QString& file);
    ScaleAttachment& scale() const { return *scale_; }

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
    void OnRecordLotClicked();  // 按钮_记录本批
    void OnLedgerClicked();     // 按钮_收购台账
    void addLedgerButtons();
    // The texts of the lot as the calculator shows them now.
    ledger::LotEntry shownTexts() const;
    LedgerSession& ledger();

    std::unique_ptr<Ui::MainWindow> ui_;
    BalloonTip* tip_;
    PriceListSettings priceListSettings_;
    // The lot as last calculated: what recording takes.
    std::optional<ShownLot> lastCalculated_;
    QString ledgerFile_;
    std::unique_ptr<LedgerSession> ledger_;
    ScaleAttachment* scale_;  // a child
};

}  // namespace velmora
