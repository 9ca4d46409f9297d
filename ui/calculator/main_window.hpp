// MainWindow: the calculator, the program's start-up window.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/lot_calculation.hpp"
#include "core/rule_settings.hpp"
#include "ui/ledger/ledger_face.hpp"
#include "ui/price_list/price_list_settings.hpp"

class QPushButton;

namespace Ui {
class MainWindow;
}

namespace velmora {

class BalloonTip;
class CalculatorRules;
class ScaleAttachment;
class Station;
class TicketAttachment;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // The calculator on `station`: its ledger, its rule in force and its scale.
    explicit MainWindow(Station& station, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the last press of the price list button handed to the price list window, with what
    // that window wrote back.
    const PriceListSettings& priceListSettings() const { return priceListSettings_; }

    // Puts a rule in force on the station and shows it. Under the designed rule the window is
    // the design; under another one the lot row gains its rule's fields and results below the
    // design, the variety list offers the varieties of the standards and the price list follows
    // the rule.
    void applyRuleSettings(const RuleSettings& settings);
    const RuleSettings& ruleSettings() const;

    // The lot as last calculated, with the texts that recording it hands the record dialog;
    // none before a calculation, after a refusal and after the rule changed.
    const ShownLot* lastCalculatedLot() const {
        return lastCalculated_ ? &*lastCalculated_ : nullptr;
    }

    // The weighbridge on the calculator: the live weight's panel below the controls once a
    // scale is set up (ScaleAttachment::useSettingsFile), and the "过磅" button with the
    // ticket's weights (TicketAttachment).
    ScaleAttachment& scale() const { return *scale_; }
    TicketAttachment& tickets() const { return *tickets_; }

  protected:
    // Enter, Esc and the picture box's mouse movements, for every control of the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The calculator's one kind of message box: the text and an OK button, no icon, no owner,
    // modal for the whole program; given no title, its caption is "信息：".
    static void showMessage(const QString& text);
    // A lot the core did not calculate: the focus to the field missing, or the message (a tare
    // above the gross empties both weights). False for a calculated lot.
    bool showUncalculated(LotOutcome outcome);

    void OnCreated();
    void OnCalculateClicked();   // 按钮3
    void OnClearClicked();       // 按钮2
    void OnPriceListClicked();   // 按钮4
    void OnStepSelected();       // 步长组合框
    void OnPictureMouseMoved();  // 图片框1
    bool OnKeyPressed(QObject* watched, int key);
    void OnRecordLotClicked();  // 按钮_记录本批
    void OnLedgerClicked();     // 按钮_收购台账
    void OnRuleCardClicked();   // 按钮_扣量规则: the rule card, its change put in force
    // One lot under a rule other than the designed one.
    void calculateUnderRule();
    // The window's size and what goes below its design: the rule's row, then the scale's panel.
    void fitBelowDesign();
    void addLedgerButtons();
    // The texts of the lot as the calculator shows them now.
    ledger::LotEntry shownTexts() const;

    std::unique_ptr<Ui::MainWindow> ui_;
    BalloonTip* tip_;
    PriceListSettings priceListSettings_;
    // The lot as last calculated: what recording takes.
    std::optional<ShownLot> lastCalculated_;
    Station& station_;
    std::unique_ptr<CalculatorRules> rules_;
    ScaleAttachment* scale_;     // a child
    TicketAttachment* tickets_;  // a child
};

}  // namespace velmora
