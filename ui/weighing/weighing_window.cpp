/*
 * Runs weighbridge tickets in a dialog: a gross weight opens a ticket, and a tare closes it.
 * Opening or voiding rereads the list and keeps the window up, while closing a ticket stores it as
 * the finished one and accepts the dialog. Actions on the ledger pass ensureStore() first and show
 * their errors through refuse(). Each weight box has a WeightField that holds a taken weight, and
 * storedTareShown_ says that the tare box shows a stored tare. That flag decides how the ticket is
 * closed, so code that changes the tare box or its key has to keep it right.
 */
#include "ui/weighing/weighing_window.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/documents/weigh_slip.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {
namespace {

QPushButton* AddButton(QLayout* layout, const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(name);
    // Otherwise Enter in one of the edits could press a button and open or close a ticket by
    // accident.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

QLineEdit* AddEdit(QFormLayout* form, const QString& name, const QString& caption,
                   QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    form->addRow(caption + QStringLiteral("："), edit);
    return edit;
}

// Weights: digits with one optional decimal point.
void AcceptWeights(QLineEdit* edit) {
    // Limits typing to seven digits and three decimals: "1234567.125" passes, "12345678" does not.
    // An empty box or a lone "." also matches, so this does not prove that a weight is there, and
    // text set by code is not checked.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,7}(\\.[0-9]{0,3})?")), edit));
}

}  // namespace

// Fixed-width parts from year to second make these texts sort by time. An invalid time gives an
// empty text.
QString TicketTimeText(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Turns a weight into the form the ledger keeps. For a scale weight the frame is written as spaced
// upper-case hex (bytes 02 and 2b give "02 2B"), and the time is when it was taken, not when the
// ticket is stored. A typed weight, or a scale weight without a valid time, gets `now`.
ledger::Weighing WeighingOf(const TakenWeight& weight, const QDateTime& now) {
    ledger::Weighing weighing;
    weighing.kilograms = ToUtf8(weight.kilograms);
    weighing.origin = OriginKey(weight.origin);
    if (weight.origin == WeightOrigin::Scale) {
        weighing.rawFrame = weight.rawFrame.toHex(' ').toUpper().toStdString();
        weighing.weighedAt =
            ToUtf8(TicketTimeText(weight.takenAt.isValid() ? weight.takenAt : now));
    } else {
        weighing.weighedAt = ToUtf8(TicketTimeText(now));
    }
    return weighing;
}

WeighingWindow::WeighingWindow(LedgerSession& ledger, QStringList varieties, WeightSource source,
                               QWidget* parent)
    : QDialog(parent), ledger_(ledger), source_(std::move(source)) {
    setObjectName(QStringLiteral("过磅窗口"));
    setWindowTitle(QStringLiteral("过磅"));
    // The controls must exist before refreshList() fills them. That call also opens the ledger, so
    // a warning can appear before the window itself does.
    buildControls(varieties);
    refreshList();
}

WeighingWindow::~WeighingWindow() = default;

// Builds the controls and ties the weight boxes to their source labels. The connections at the end
// carry the rules for when a stored tare stops being one.
void WeighingWindow::buildControls(const QStringList& varieties) {
    auto* layout = new QVBoxLayout(this);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("提示标签"));
    notice_->setWordWrap(true);
    notice_->hide();
    layout->addWidget(notice_);

    layout->addWidget(new QLabel(QStringLiteral("在场车辆（已过毛重，待回皮）："), this));
    list_ = new QTableWidget(0, 6, this);
    list_->setObjectName(QStringLiteral("在场磅单列表"));
    list_->setAccessibleName(QStringLiteral("在场磅单"));
    list_->setHorizontalHeaderLabels({QStringLiteral("磅单号"), QStringLiteral("车号"),
                                      QStringLiteral("售粮人"), QStringLiteral("品种"),
                                      QStringLiteral("毛重（公斤）"), QStringLiteral("毛重来源")});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, as voiding and filling in the ticket number act on a single ticket.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->setMinimumSize(640, 160);
    layout->addWidget(list_);
    connect(list_, &QTableWidget::itemSelectionChanged, this, [this] { OnTicketSelected(); });

    auto* weighings = new QHBoxLayout;
    layout->addLayout(weighings);

    auto* grossBox = new QGroupBox(QStringLiteral("毛重过磅（进场开单）"), this);
    auto* grossForm = new QFormLayout(grossBox);
    plate_ = AddEdit(grossForm, QStringLiteral("车号编辑框"), QStringLiteral("车号"), this);
    seller_ = AddEdit(grossForm, QStringLiteral("售粮人编辑框"), QStringLiteral("售粮人"), this);
    variety_ = new QComboBox(this);
    variety_->setObjectName(QStringLiteral("品种组合框"));
    variety_->setAccessibleName(QStringLiteral("品种"));
    // Editable, so a variety outside the calculator's list can still go on a ticket.
    variety_->setEditable(true);
    variety_->addItems(varieties);
    grossForm->addRow(QStringLiteral("品种："), variety_);
    gross_ = AddEdit(grossForm, QStringLiteral("毛重编辑框"), QStringLiteral("毛重"), this);
    AcceptWeights(gross_);
    grossSource_ = new QLabel(QStringLiteral("手输"), this);
    grossSource_->setObjectName(QStringLiteral("毛重来源标签"));
    grossForm->addRow(QStringLiteral("来源："), grossSource_);
    auto* grossButtons = new QHBoxLayout;
    QPushButton* takeGross =
        AddButton(grossButtons, QStringLiteral("取毛重"), QStringLiteral("取磅上重量"), this);
    QPushButton* openTicket =
        AddButton(grossButtons, QStringLiteral("开单"), QStringLiteral("开单（毛重）"), this);
    grossForm->addRow(grossButtons);
    weighings->addWidget(grossBox);

    auto* tareBox = new QGroupBox(QStringLiteral("皮重过磅（回皮结单）"), this);
    auto* tareForm = new QFormLayout(tareBox);
    tareKey_ =
        AddEdit(tareForm, QStringLiteral("回皮编辑框"), QStringLiteral("车号或磅单号"), this);
    tare_ = AddEdit(tareForm, QStringLiteral("皮重编辑框"), QStringLiteral("皮重"), this);
    AcceptWeights(tare_);
    tareSource_ = new QLabel(QStringLiteral("手输"), this);
    tareSource_->setObjectName(QStringLiteral("皮重来源标签"));
    tareForm->addRow(QStringLiteral("来源："), tareSource_);
    storeTare_ = new QCheckBox(QStringLiteral("存为本车皮重"), this);
    storeTare_->setObjectName(QStringLiteral("存为本车皮重"));
    tareForm->addRow(storeTare_);
    auto* tareButtons = new QHBoxLayout;
    QPushButton* takeTare =
        AddButton(tareButtons, QStringLiteral("取皮重"), QStringLiteral("取磅上重量"), this);
    QPushButton* storedTare =
        AddButton(tareButtons, QStringLiteral("用存皮"), QStringLiteral("用存皮"), this);
    QPushButton* closeTicket =
        AddButton(tareButtons, QStringLiteral("结单"), QStringLiteral("结单（皮重）"), this);
    tareForm->addRow(tareButtons);
    weighings->addWidget(tareBox);

    auto* bottom = new QHBoxLayout;
    printSlip_ = new QCheckBox(QStringLiteral("打印磅单"), this);
    printSlip_->setObjectName(QStringLiteral("打印磅单"));
    printSlip_->setChecked(true);
    bottom->addWidget(printSlip_);
    bottom->addStretch();
    QPushButton* voidTicket =
        AddButton(bottom, QStringLiteral("作废磅单"), QStringLiteral("作废磅单…"), this);
    QPushButton* close = AddButton(bottom, QStringLiteral("关闭"), QStringLiteral("关闭"), this);
    layout->addLayout(bottom);

    // Without a scale the weights are typed: the buttons that take one are not offered.
    takeGross->setVisible(static_cast<bool>(source_));
    takeTare->setVisible(static_cast<bool>(source_));

    connect(takeGross, &QPushButton::clicked, this, [this] { OnTakeGrossClicked(); });
    connect(takeTare, &QPushButton::clicked, this, [this] { OnTakeTareClicked(); });
    connect(storedTare, &QPushButton::clicked, this, [this] { OnStoredTareClicked(); });
    connect(openTicket, &QPushButton::clicked, this, [this] { OnOpenTicketClicked(); });
    connect(closeTicket, &QPushButton::clicked, this, [this] { OnCloseTicketClicked(); });
    connect(voidTicket, &QPushButton::clicked, this, [this] { OnVoidClicked(); });
    // Leaves finished_ empty, which tells the caller that no ticket was closed.
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    // A weight edited by hand after it was taken is a typed weight.
    grossField_ = new WeightField(gross_);
    tareField_ = new WeightField(tare_);
    grossField_->setOnChange([this] { showSource(grossSource_, grossField_->held()); });
    // While a stored tare is shown, the label names it and the day it was stored; a change of the
    // box's text must not overwrite that.
    tareField_->setOnChange([this] {
        if (!storedTareShown_)
            showSource(tareSource_, tareField_->held());
    });
    // textEdited comes only from the operator's typing, not from setText(), so filling in a stored
    // tare does not trip this. One typed character makes the tare an ordinary typed weight.
    connect(tare_, &QLineEdit::textEdited, this, [this] {
        storedTareShown_ = false;
        showSource(tareSource_, {});
    });
    // A stored tare was looked up for the truck named by this key. Another key may mean another
    // truck, so the tare is cleared instead of being closed on the wrong ticket. The flag goes
    // down before clear(), so that the field's change callback is no longer held back.
    connect(tareKey_, &QLineEdit::textEdited, this, [this] {
        if (storedTareShown_) {
            storedTareShown_ = false;
            tare_->clear();
            showSource(tareSource_, tareField_->held());
        }
    });
}

void WeighingWindow::setNotice(const QString& text) {
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
}

// Opens the ledger on first need and keeps the pointer. A failure has been shown by the time this
// returns false, so callers simply return, and store_ stays null so that the next action tries
// again. The pointer leads into the ledger session, which must outlive the window.
bool WeighingWindow::ensureStore() {
    if (store_ != nullptr)
        return true;
    if (const std::optional<ledger::LedgerError> error = ledger_.open()) {
        refuse(FromUtf8(error->reason));
        return false;
    }
    store_ = &ledger_.tickets();
    return true;
}

void WeighingWindow::refuse(const QString& reason) {
    QMessageBox::warning(this, QStringLiteral("过磅"), reason);
}

void WeighingWindow::refreshList() {
    // Row n of the table is onSite_[n], and voiding and selecting rely on that, so sorting the
    // table alone would pick wrong tickets. With onSite_ emptied first, a selection change caused
    // by removing rows finds no ticket, and a failed read leaves both empty.
    onSite_.clear();
    list_->setRowCount(0);
    if (!ensureStore())
        return;
    auto tickets = store_->ticketsOnSite();
    if (!tickets) {
        refuse(FromUtf8(tickets.error().reason));
        return;
    }
    onSite_ = std::move(tickets.value());
    list_->setRowCount(static_cast<int>(onSite_.size()));
    for (int row = 0; row < list_->rowCount(); ++row) {
        const ledger::WeighTicket& ticket = onSite_[static_cast<std::size_t>(row)];
        const QString cells[] = {
            FromUtf8(ticket.number),          FromUtf8(ticket.plate),
            FromUtf8(ticket.seller),          FromUtf8(ticket.variety),
            FromUtf8(ticket.gross.kilograms), WeighingSourceText(ticket.gross)};
        // Six cells in the order of the header labels; a new column has to be added to the table,
        // the labels, the cells and this count.
        for (int column = 0; column < 6; ++column)
            list_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    list_->resizeColumnsToContents();
}

void WeighingWindow::showSource(QLabel* label, const std::optional<TakenWeight>& taken) {
    // No held weight and a held weight of another origin both show as typed.
    if (taken && taken->origin == WeightOrigin::Scale)
        label->setText(QStringLiteral("磅取 ") + TicketTimeText(taken->takenAt));
    else
        label->setText(QStringLiteral("手输"));
}

void WeighingWindow::OnTakeGrossClicked() {
    // Calling an empty std::function would throw, so this is tested although the button is hidden
    // without a source.
    if (!source_)
        return;
    QString why;
    std::optional<TakenWeight> taken = source_(WeighingKind::Gross, &why);
    if (!taken) {
        // The source's own reason is preferred; the general text stands in when it gave none.
        refuse(why.isEmpty() ? QStringLiteral("磅上重量现在不能取。") : why);
        return;
    }
    grossField_->hold(*taken);
}

void WeighingWindow::OnTakeTareClicked() {
    if (!source_)
        return;
    QString why;
    std::optional<TakenWeight> taken = source_(WeighingKind::Tare, &why);
    if (!taken) {
        refuse(why.isEmpty() ? QStringLiteral("磅上重量现在不能取。") : why);
        return;
    }
    // Lowered before the weight goes in, so the label can follow the new weight and closing uses
    // it instead of the stored tare.
    storedTareShown_ = false;
    tareField_->hold(*taken);
}

// Goes from the key to the ticket on site and from its plate to the stored tare. The detour is
// needed because the key may be a ticket number, while stored tares are looked up by plate.
void WeighingWindow::OnStoredTareClicked() {
    if (!ensureStore())
        return;
    const std::string key = ToUtf8(tareKey_->text());
    auto ticket = store_->ticketOnSite(key);
    if (!ticket) {
        refuse(FromUtf8(ticket.error().reason));
        return;
    }
    auto stored = store_->storedTare(ticket->plate);
    if (!stored) {
        refuse(FromUtf8(stored.error().reason));
        return;
    }
    // The lookup worked but this truck has no stored tare, which is a different case from the
    // ledger error above.
    if (!stored.value()) {
        refuse(QStringLiteral("车号 %1 没有存皮，请过磅称皮重。").arg(FromUtf8(ticket->plate)));
        return;
    }
    // Raised before setText(), since the field's change callback would otherwise label the figure
    // by its held weight.
    storedTareShown_ = true;
    tare_->setText(FromUtf8(stored.value()->tare.kilograms));
    tareSource_->setText(
        QStringLiteral("存皮（%1 存）").arg(FromUtf8(stored.value()->tare.weighedAt)));
}

void WeighingWindow::OnOpenTicketClicked() {
    if (!ensureStore())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Without a held weight the box's text is used as it stands, with the other members at their
    // defaults.
    const TakenWeight gross =
        grossField_->held() ? *grossField_->held() : TakenWeight{gross_->text(), {}, {}, {}};
    ledger::TicketOpening opening{ToUtf8(plate_->text()), ToUtf8(seller_->text().trimmed()),
                                  ToUtf8(variety_->currentText().trimmed()),
                                  WeighingOf(gross, now)};
    auto opened = store_->openTicket(opening);
    // A refusal leaves the boxes filled, so the operator can correct them and try again.
    if (!opened) {
        refuse(FromUtf8(opened.error().reason));
        return;
    }
    // The variety stays for the next truck; plate, seller and weight do not.
    plate_->clear();
    seller_->clear();
    gross_->clear();  // a weight held lets go, and its source with it
    refreshList();
    setNotice(QStringLiteral("已开单 %1，车号 %2，毛重 %3 公斤。")
                  .arg(FromUtf8(opened->number), FromUtf8(opened->plate),
                       FromUtf8(opened->gross.kilograms)));
    // Printed only after the ledger has taken the ticket, which stays open whatever becomes of the
    // slip.
    if (printSlip_->isChecked())
        PrintWeighSlip(opened.value(), this);
}

void WeighingWindow::OnCloseTicketClicked() {
    if (!ensureStore())
        return;
    const std::string key = ToUtf8(tareKey_->text().trimmed());
    const QDateTime now = QDateTime::currentDateTime();
    // With a stored tare only the key and the time are passed, and the store supplies the weight
    // itself; the figure in the box is just for show. Otherwise the held weight, or the typed
    // text, goes along as a weighing.
    ledger::LedgerResult<ledger::WeighTicket> closed =
        storedTareShown_
            ? store_->closeWithStoredTare(key, ToUtf8(TicketTimeText(now)))
            : store_->closeTicket(
                  key, WeighingOf(tareField_->held() ? *tareField_->held()
                                                     : TakenWeight{tare_->text(), {}, {}, {}},
                                  now));
    if (!closed) {
        refuse(FromUtf8(closed.error().reason));
        return;
    }
    // Keeps the tare for the truck's later visits, unless it came from there in the first place.
    // The ticket is closed by now, so a failure here is only reported and the closing goes on.
    if (storeTare_->isChecked() && !storedTareShown_) {
        if (auto stored = store_->storeTare(closed->plate, *closed->tare); !stored)
            refuse(QStringLiteral("已结单，但皮重未能存下：") + FromUtf8(stored.error().reason));
    }
    // Set before accept(), because the caller reads it as soon as exec() returns.
    finished_ = closed.value();
    refreshList();
    if (printSlip_->isChecked())
        PrintWeighSlip(*finished_, this);
    accept();
}

void WeighingWindow::OnVoidClicked() {
    const int row = list_->currentRow();
    // currentRow() is -1 when no row is current.
    if (row < 0 || row >= static_cast<int>(onSite_.size())) {
        refuse(QStringLiteral("请先在在场车辆中选中要作废的磅单。"));
        return;
    }
    // A copy, so that the ticket named in the question is the one voided even if onSite_ changes
    // while the input dialog runs its own event loop.
    const ledger::WeighTicket ticket = onSite_[static_cast<std::size_t>(row)];
    bool ok = false;
    const QString reason =
        QInputDialog::getText(this, QStringLiteral("作废磅单"),
                              QStringLiteral("作废磅单 %1（车号 %2）的原因：")
                                  .arg(FromUtf8(ticket.number), FromUtf8(ticket.plate)),
                              QLineEdit::Normal, {}, &ok);
    // `ok` tells Cancel from a reason left empty; an empty one is still passed on to the store.
    if (!ok || !ensureStore())
        return;
    auto voided = store_->voidTicket(ticket.number, ToUtf8(reason),
                                     ToUtf8(TicketTimeText(QDateTime::currentDateTime())));
    if (!voided) {
        refuse(FromUtf8(voided.error().reason));
        return;
    }
    refreshList();
    setNotice(QStringLiteral("磅单 %1 已作废：%2").arg(FromUtf8(voided->number), reason));
}

// Puts the selected ticket's number into the key for the tare. setText() does not emit textEdited,
// so the handler that drops a stored tare for a changed key does not run, and the same reset is
// done here.
void WeighingWindow::OnTicketSelected() {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(onSite_.size()))
        return;
    tareKey_->setText(FromUtf8(onSite_[static_cast<std::size_t>(row)].number));
    if (storedTareShown_) {
        storedTareShown_ = false;
        tare_->clear();
        showSource(tareSource_, tareField_->held());
    }
}

}  // namespace velmora
