#include "ui/ledger/ledger_table_model.hpp"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "ui/ledger/ledger_table.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {

void LedgerTableModel::setLots(std::vector<ledger::LotRecord> lots) {
    beginResetModel();
    lots_ = std::move(lots);
    endResetModel();
}

int LedgerTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lots_.size());
}

int LedgerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLedgerColumns;
}

QVariant LedgerTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kLedgerColumns)
        return {};
    const ledger::LotRecord& lot = lots_[static_cast<std::size_t>(index.row())];
    const bool voided = lot.state == ledger::LotState::Voided;
    switch (role) {
        case Qt::DisplayRole:
            return LedgerCellText(lot, static_cast<LedgerColumn>(index.column()));
        case Qt::TextAlignmentRole:
            // As a whole number, which Qt 5's views read too (see the price list's grid).
            return static_cast<int>((IsNumberColumn(static_cast<LedgerColumn>(index.column()))
                                         ? Qt::AlignRight
                                         : Qt::AlignLeft) |
                                    Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return voided ? QBrush(QColor(0x80, 0x80, 0x80)) : QVariant();
        case Qt::FontRole:
            if (voided) {
                QFont font;
                font.setStrikeOut(index.column() != static_cast<int>(LedgerColumn::State) &&
                                  index.column() != static_cast<int>(LedgerColumn::Number));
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
        section >= kLedgerColumns)
        return {};
    return LedgerHeadings().at(section);
}

}  // namespace velmora
