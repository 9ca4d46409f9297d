// PriceListWindow: the moisture price list, opened modally from the calculator.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "core/rule_settings.hpp"
#include "ui/price_list/price_list_settings.hpp"

namespace Ui {
class PriceListWindow;
}

namespace velmora {

class PriceListGrid;

class PriceListWindow : public QDialog {
    Q_OBJECT
  public:
    // Shows `settings` and writes three of them back on every rebuild; `settings` must outlive
    // the window.
    explicit PriceListWindow(PriceListSettings& settings, QWidget* parent = nullptr);
    // The same under the rule in force: under a rule other than the designed one each price is
    // the rule's (core RulePriceAtMoisture), a level the station does not buy shows "拒收";
    // `rules` must outlive the window too.
    PriceListWindow(PriceListSettings& settings, const RuleSettings& rules,
                    QWidget* parent = nullptr);
    ~PriceListWindow() override;

    PriceListGrid* grid() const;

    // Builds the table into the grid: FillMoistureColumns, then FillPriceColumns.
    void RebuildPriceTable();
    void FillMoistureColumns();
    void FillPriceColumns();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    PriceListWindow(PriceListSettings& settings, const RuleSettings* rules, QWidget* parent);
    // The rows of the table the row count field asks for, header row included: R + 1.
    std::int32_t tableRowCount() const;
    // The data rows the last build wrote (1 .. R), none when the grid refused the row total.
    std::int32_t builtDataRows(std::int32_t tableRowCount) const;

    // The prices of a rule other than the designed one.
    void fillRulePrices(std::int32_t rows, std::int32_t decimals);

    PriceListSettings& settings_;
    const RuleSettings* rules_;  // none: the designed table
    std::unique_ptr<Ui::PriceListWindow> ui_;
    PriceListGrid* grid_;
};

}  // namespace velmora
