// PriceListWindow: the moisture price list, opened modally from the calculator.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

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
    ~PriceListWindow() override;

    PriceListGrid* grid() const;

    // Builds the table into the grid: FillMoistureColumns, then FillPriceColumns.
    void RebuildPriceTable();
    void FillMoistureColumns();
    void FillPriceColumns();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The rows of the table the row count field asks for, header row included: R + 1.
    std::int32_t tableRowCount() const;
    // The data rows the last build wrote (1 .. R), none when the grid refused the row total.
    std::int32_t builtDataRows(std::int32_t tableRowCount) const;

    PriceListSettings& settings_;
    std::unique_ptr<Ui::PriceListWindow> ui_;
    PriceListGrid* grid_;
};

}  // namespace velmora
