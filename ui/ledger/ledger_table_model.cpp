/*
 * Serves the held lots to a table view, making each text, colour and font when the view asks for
 * it. setLots is the one way in: it replaces the lots and derives the columns from them, so rows
 * and columns always change together. Cell and heading texts come from the ledger table functions,
 * which keeps the screen in step with the printed list.
 */
#include "ui/ledger/ledger_table_model.hpp"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "ui/ledger/ledger_table.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {

void LedgerTableModel::setLots(std::vector<ledger::LotRecord> lots) {
    // A full reset, because new lots can change the columns as well as the rows. It also drops the
    // view's selection, and pointers into lots() are no longer valid afterwards.
    beginResetModel();
    lots_ = std::move(lots);
    // Taken from lots_, since the parameter has been moved from by now.
    columns_ = LedgerColumnsFor(lots_);
    endResetModel();
}

int LedgerTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(lots_.size());
}

int LedgerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant LedgerTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ledger::LotRecord& lot = lots_[static_cast<std::size_t>(index.row())];
    const TableColumn column = columns_[static_cast<std::size_t>(index.column())];
    const bool voided = lot.state == ledger::LotState::Voided;
    switch (role) {
        case Qt::DisplayRole:
            return LedgerCellText(lot, column);
        case Qt::TextAlignmentRole:
            // As a whole number, which Qt 5's views read too (see the price list's grid).
            return static_cast<int>((IsNumberColumn(column) ? Qt::AlignRight : Qt::AlignLeft) |
                                    Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return voided ? QBrush(QColor(0x80, 0x80, 0x80)) : QVariant();
        case Qt::FontRole:
            if (voided) {
                QFont font;
                // A voided lot is struck out except for its number and state, which stay plain to
                // read.
                font.setStrikeOut(column != kStateColumn && column != kNumberColumn);
                return font;
            }
            return {};
        case Qt::ToolTipRole:
            if (voided)
                return QStringLiteral("作废于 %1，原因：%2")
                    .arg(FromUtf8(lot.voidedAt), FromUtf8(lot.voidReason));
            return {};
        default:
            return {};
    }
}

QVariant LedgerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    // All headings are made to pick one, because the deduction's heading depends on the other
    // columns.
    return LedgerHeadings(columns_).at(section);
}

}  // namespace velmora
