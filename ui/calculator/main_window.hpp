// MainWindow: the calculator, the program's start-up window.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/lot_calculation.hpp"
#include "core/rule_settings.hpp"
#include "ui/weighing/ticket_attachment.hpp"
#include "ui/ledger/ledger_face.hpp"
#include "ui/price_list/price_list_settings.hpp"

class QPushButton;

namespace Ui {
class MainWindow;
}

namespace velmora {

class BalloonTip;
class LedgerSession;
class RuleLotRow;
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
    // The start-up check of the ledger file (the program runs it once the window is shown): a
    // damaged file is met with the offer of the newest good backup.
    void checkLedgerAtStartUp();

    // The rule the calculator deducts and prices by (DefaultRuleSettings() until set). Under the
    // designed rule the window is the design; under another one the lot row gains its rule's
    // fields and results below the design, the variety list offers the varieties of the
    // standards and the price list follows the rule.
    void applyRuleSettings(const RuleSettings& settings);
    const RuleSettings& ruleSettings() const { return ruleSettings_; }

    // The lot as last calculated, with the texts that recording it hands the record dialog;
    // none before a calculation, after a refusal and after the rule changed.
    const ShownLot* lastCalculatedLot() const {
        return lastCalculated_ ? &*lastCalculated_ : nullptr;
    }
    // Where "过磅" takes the scale's weight from; none: weights are typed.
    void setWeightSource(WeightSource source);
    // At start-up: the weighing window on the tickets still on site, when the ledger holds any.
    void showTicketsOnSiteAtStart();

    // The weighbridge's settings file (地磅设置); with a scale set up there, the live weight's
    // panel goes below the controls. Until this is called the calculator knows no scale.
    void useScaleSettings(const QString& file);
    ScaleAttachment& scale() const { return *scale_; }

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
    void OnWeighClicked();      // 按钮_过磅
    void OnRuleCardClicked();   // 按钮_扣量规则: the rule card, its change put in force
    // The window's size and what goes below its design: the rule's row, then the scale's panel.
    void fitBelowDesign();
    // The weighing window's weight source: the one set, else the scale while one is attached.
    WeightSource weighingSource();
    void addLedgerButtons();
    // The texts of the lot as the calculator shows them now.
    ledger::LotEntry shownTexts() const;
    LedgerSession& ledger();

    // Under a rule other than the designed one (main_window_rules.cpp).
    bool underRule() const { return ruleSettings_.rules.kind != RuleKind::Designed; }
    void calculateUnderRule();
    void OnVarietySelected();  // 品种组合框, under a rule
    void offerRuleVarieties();
    void restoreDesignedFields();
    void clearRuleResults();
    void addRuleTexts(ledger::LotEntry& lot) const;
    const GradeTable* chosenGradeTable() const;

    std::unique_ptr<Ui::MainWindow> ui_;
    BalloonTip* tip_;
    PriceListSettings priceListSettings_;
    // The lot as last calculated: what recording takes.
    std::optional<ShownLot> lastCalculated_;
    QString ledgerFile_;
    std::unique_ptr<LedgerSession> ledger_;

    RuleSettings ruleSettings_ = DefaultRuleSettings();
    RuleLotRow* ruleRow_ = nullptr;  // only under a rule other than the designed one
    // What the designed fields held before a rule changed them, restored with the designed rule.
    struct DesignedFields {
        QStringList varieties;
        int variety = 0;
        QString safeMoisture;
        QString standardImpurity;
    };
    std::optional<DesignedFields> designedFields_;
    // The moisture and impurity deduction together of the lot shown under a rule: what the
    // ledger records as the lot's deduction.
    QString ruleDeductionTotal_;
    WeightSource weightSource_;
    // The ticket whose weights the calculator was given last.
    std::optional<AttachedTicket> ticket_;
    ScaleAttachment* scale_;  // a child
};

}  // namespace velmora
