// Shared by the ledger's window tests: a ledger file in a temporary folder and lots in it.
#pragma once

#include <QDate>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>

#include "ledger/lot_record.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ui/platform/native_file_name.hpp"
#include "ui/printing/print_preview_window.hpp"

namespace velmora::test {

// A lot as the ledger stores it (the payment a plain decimal, "27142.50"), recorded at `time`
// ("HH:MM:SS") of `day`.
inline ledger::LotEntry SampleLot(QDate day, const char* time, const char* gross, const char* tare,
                                  const char* payment) {
    ledger::LotEntry lot;
    lot.recordedAt = day.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " " + time;
    lot.seller = "张三";
    lot.variety = "玉米";
    lot.grade = "2";
    lot.naturalMoisture = "18.5";
    lot.safeMoisture = "14";
    lot.gross = gross;
    lot.tare = tare;
    lot.netBefore = std::to_string(std::stoi(gross) - std::stoi(tare));
    lot.deduction = "43";
    lot.netAfter = std::to_string(std::stoi(gross) - std::stoi(tare) - 43);
    lot.payment = payment;
    lot.standardPrice = "2.35";
    lot.step = "0.5";
    lot.deductionRatio = "0.75";
    return lot;
}

// A modal guard's answer to the print preview: its page count into `pages`, then "退出".
inline std::function<void(QWidget*)> ClosePreview(int* pages) {
    return [pages](QWidget* modal) {
        auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
        QVERIFY(preview != nullptr);
        *pages = preview->pageCount();
        preview->button(QStringLiteral("退出"))->click();
    };
}

// In a folder with a Chinese name, as a Chinese user name makes it on Windows: the ledger must
// open there whatever the system's code page.
inline QString LedgerPath(const QTemporaryDir& folder) {
    return folder.filePath(QStringLiteral("收购台账 数据/ledger.sqlite3"));
}

}  // namespace velmora::test
