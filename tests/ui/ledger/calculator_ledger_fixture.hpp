// Shared by the tests that record lots from the calculator: a fresh calculator per test whose
// ledger file lies in a temporary folder of its own, and what that file holds.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "ledger/lot_record.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "tests/ui/calculator/main_window_fixture.hpp"
#include "tests/ui/ledger/ledger_fixture.hpp"
#include "ui/platform/native_file_name.hpp"

namespace velmora::test {

// The lots of `file` recorded at from <= time < to; none when the file does not open.
inline std::vector<ledger::LotRecord> LotsRecorded(const QString& file, const std::string& from,
                                                   const std::string& to) {
    auto store = ledger::LedgerFile::open(FileSystemPath(file));
    if (!store)
        return {};
    auto lots = store->lots().lotsBetween(from, to);
    return lots ? lots.value() : std::vector<ledger::LotRecord>{};
}

class CalculatorLedgerFixture : public MainWindowFixture {
  protected:
    // The calculator opened on a ledger file in a new temporary folder.
    bool openWithOwnLedger() {
        folder_ = std::make_unique<QTemporaryDir>();
        if (!open())
            return false;
        station_->setLedgerFile(ledgerFile());
        return true;
    }

    // Closes the calculator and removes the folder; the problems close() names.
    QString closeAndRemoveLedger() {
        const QString problems = close();
        folder_.reset();
        return problems;
    }

    QString ledgerFile() const { return LedgerPath(*folder_); }

    std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace velmora::test
