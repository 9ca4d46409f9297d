#include "ui/weighing/ticket_attachment.hpp"

#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include "ledger/storage/ticket_store.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/native_file_name.hpp"
#include "ui/platform/window_frame.hpp"

namespace velmora {

void AddWeighingButton(QWidget* calculator, std::function<void()> onClicked) {
    // Between the heading and the logo.
    auto* button = new QPushButton(QStringLiteral("过磅 F7"), calculator);
    button->setObjectName(QStringLiteral("按钮_过磅"));
    button->setAccessibleName(QStringLiteral("过磅"));
    button->setGeometry(QRect(290, 14, 100, 22));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, calculator, std::move(onClicked));
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F7), calculator);
    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
}

std::optional<AttachedTicket> WeighTruck(QWidget* calculator, const QString& ledgerFile,
                                         const WeightSource& source, const WeightBoxes& boxes,
                                         const QString& notice) {
    QStringList varieties;
    for (int i = 0; i < boxes.variety->count(); ++i)
        varieties << boxes.variety->itemText(i);
    // Owned by the calculator without being its child, as the ledger's windows.
    WeighingWindow window(ledgerFile, varieties, source);
    SetOwnerWindow(&window, calculator);
    window.setNotice(notice);
    window.exec();
    const std::optional<ledger::WeighTicket>& finished = window.finishedTicket();
    if (!finished || !finished->tare)
        return std::nullopt;
    AttachedTicket ticket{finished->number, finished->gross.kilograms, finished->tare->kilograms,
                          finished->gross.origin, finished->tare->origin};
    boxes.gross->setText(FromUtf8(ticket.gross));
    boxes.tare->setText(FromUtf8(ticket.tare));
    const int variety = boxes.variety->findText(FromUtf8(finished->variety));
    if (variety >= 0)
        boxes.variety->setCurrentIndex(variety);
    return ticket;
}

void MarkTicketWeights(ledger::LotEntry& lot, const std::optional<AttachedTicket>& ticket) {
    if (!ticket || lot.gross != ticket->gross || lot.tare != ticket->tare)
        return;
    lot.grossSource = ticket->grossSource;
    lot.tareSource = ticket->tareSource;
    lot.ticketNumber = ticket->number;
}

void NoteTicketLot(const QString& ledgerFile, const AttachedTicket& ticket,
                   const std::string& lotNumber) {
    auto store = ledger::TicketStore::open(FileSystemPath(ledgerFile));
    const ledger::LedgerError* error = nullptr;
    ledger::LedgerResult<ledger::WeighTicket> noted = ledger::LedgerError{};
    if (!store) {
        error = &store.error();
    } else {
        noted = store->noteLot(ticket.number, lotNumber);
        if (!noted)
            error = &noted.error();
    }
    if (error != nullptr) {
        QMessageBox::warning(nullptr, QStringLiteral("过磅"),
                             QStringLiteral("本批已记录，但磅单 %1 未能记下批次号：%2")
                                 .arg(FromUtf8(ticket.number), FromUtf8(error->reason)));
    }
}

std::size_t TicketsOnSiteAtStart(const QString& ledgerFile) {
    const auto counted = ledger::CountTicketsOnSite(FileSystemPath(ledgerFile));
    return counted ? counted.value() : 0;
}

QString StartUpNotice(std::size_t count) {
    return QStringLiteral(
               "上次关闭程序时有 %1 辆车已过毛重、尚未回皮，磅单仍在场，列在下面。"
               "回皮时按车号或磅单号结单；不再回皮的磅单请选中后作废。")
        .arg(count);
}

}  // namespace velmora
