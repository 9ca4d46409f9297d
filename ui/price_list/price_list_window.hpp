// PriceListWindow: the moisture price list, opened modally from the calculator.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class PriceListWindow;
}

namespace velmora {

class PriceListGrid;

// The working values of a table build, shared by FillMoistureColumns and FillPriceColumns.
// One program-wide record; it lives until shutdown releases it.
struct PriceListBuildState {
    std::int32_t tableRowCount = 0;  // rows of the grid, header row included: R + 1
    double currentMoisture = 0;      // the running level, then the moisture being priced
    std::int32_t currentRow = 0;     // the grid row being written or read
    std::string lastPriceText;       // the price text most recently made (GBK)
};

extern PriceListBuildState PriceListBuild;

// Releases what the build's working values hold (at shutdown).
void ReleasePriceListBuildState();

class PriceListWindow : public QDialog {
    Q_OBJECT
  public:
    explicit PriceListWindow(QWidget* parent = nullptr);
    ~PriceListWindow() override;

    PriceListGrid* grid() const;

    // Builds the table into the grid: FillMoistureColumns, then FillPriceColumns.
    void RebuildPriceTable();
    void FillMoistureColumns();
    void FillPriceColumns();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::int32_t dataRowEnd() const;

    std::unique_ptr<Ui::PriceListWindow> ui_;
    PriceListGrid* grid_;
};

}  // namespace velmora
