// The lots of the ledger window as a Qt model: rows made on demand, from the records held.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "ledger/lot_record.hpp"
#include "ui/ledger/ledger_table.hpp"

namespace velmora {

class LedgerTableModel final : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLots(std::vector<ledger::LotRecord> lots);
    const std::vector<ledger::LotRecord>& lots() const { return lots_; }
    // The columns shown: those of the lots held (LedgerColumnsFor).
    const std::vector<TableColumn>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<ledger::LotRecord> lots_;
    std::vector<TableColumn> columns_ = LedgerColumnsFor({});
};

}  // namespace velmora
