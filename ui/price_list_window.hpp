// PriceListWindow: the moisture price list, opened modally from the calculator.
#pragma once

#include <QDialog>

namespace velmora {

class PriceListGrid;

class PriceListWindow : public QDialog {
    Q_OBJECT
  public:
    explicit PriceListWindow(QWidget* parent = nullptr);
    ~PriceListWindow() override;

    PriceListGrid* grid() const;

  private:
    PriceListGrid* grid_;
};

}  // namespace velmora
