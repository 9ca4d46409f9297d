// The dialog that records a calculated lot in the ledger: it shows the lot's figures as the
// calculator shows them, asks for the seller's name (optional), offers to print the settlement
// slip and on which paper. The lot is recorded once its transaction has committed; only then
// does the dialog close. A failure is shown with its cause and the dialog stays open.
#pragma once

#include <QDialog>
#include <optional>

#include "ledger/lot_record.hpp"
#include "ui/documents/settlement_slip.hpp"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velmora {

class LedgerSession;

class RecordLotDialog : public QDialog {
    Q_OBJECT
  public:
    // `lot`: the calculator's texts as shown (ShownLot::texts), which the dialog shows as they
    // are and stores in the ledger's form (ledger::StoredEntry).
    RecordLotDialog(const ledger::LotEntry& lot, LedgerSession& ledger, QWidget* parent = nullptr);

    // After the dialog was accepted: the lot as stored, with its number.
    const std::optional<ledger::LotRecord>& recorded() const { return recorded_; }
    bool printSlip() const;
    SlipPaper paper() const;

  private:
    void record();

    ledger::LotEntry lot_;
    LedgerSession& ledger_;
    QLineEdit* seller_ = nullptr;
    QCheckBox* printSlip_;
    QComboBox* paper_;
    std::optional<ledger::LotRecord> recorded_;
};

}  // namespace velmora
