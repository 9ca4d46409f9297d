// The weighing window (过磅): the trucks on site and their two weighings. The gross weighing
// opens a ticket (plate, seller, variety, gross weight); the tare weighing finds the ticket on
// site by plate or ticket number and closes it with a tare weighed, typed or stored. Each weight
// is typed or taken from the scale through the weight source; a weight typed, or edited after it
// was taken, counts as typed. The weigh slip (磅单) is printed at each weighing when "打印磅单"
// is ticked. Refusals are told in a "过磅" box and change nothing. Closing a ticket ends the
// window with it (finishedTicket), for the calculator to take its weights.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/scale_stability.hpp"
#include "ledger/storage/ticket_store.hpp"
#include "ledger/weigh_ticket.hpp"
#include "ui/station/ledger_session.hpp"
#include "ui/station/taken_weight.hpp"
#include "ui/station/weight_field.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

// The local time as the tickets keep it: "YYYY-MM-DD HH:MM:SS".
QString TicketTimeText(const QDateTime& time);

// A weight as a ticket keeps it: typed now, or taken from the scale with its frame (in
// hexadecimal, bytes apart) and the time it was taken.
ledger::Weighing WeighingOf(const TakenWeight& weight, const QDateTime& now);

class WeighingWindow : public QDialog {
    Q_OBJECT
  public:
    // `ledger`: the station's ledger, whose file holds the tickets; `varieties`: the
    // calculator's list; `source`: none where no scale is set up (weights are typed).
    WeighingWindow(LedgerSession& ledger, QStringList varieties, WeightSource source,
                   QWidget* parent = nullptr);
    ~WeighingWindow() override;

    // The ticket closed in this window, once closed.
    const std::optional<ledger::WeighTicket>& finishedTicket() const { return finished_; }
    // The tickets on site as listed.
    const std::vector<ledger::WeighTicket>& ticketsOnSite() const { return onSite_; }
    // Puts a line above the list (the start-up's "上次未完成的在场车辆…").
    void setNotice(const QString& text);

  private:
    void OnTakeGrossClicked();
    void OnTakeTareClicked();
    void OnStoredTareClicked();
    void OnOpenTicketClicked();
    void OnCloseTicketClicked();
    void OnVoidClicked();
    void OnTicketSelected();
    void buildControls(const QStringList& varieties);
    void refreshList();
    bool ensureStore();
    void refuse(const QString& reason);
    void showSource(QLabel* label, const std::optional<TakenWeight>& taken);

    LedgerSession& ledger_;
    WeightSource source_;
    ledger::TicketStore* store_ = nullptr;
    std::vector<ledger::WeighTicket> onSite_;
    std::optional<ledger::WeighTicket> finished_;
    // The weights taken from the scale, held until edited; none: typed.
    WeightField* grossField_ = nullptr;
    WeightField* tareField_ = nullptr;
    bool storedTareShown_ = false;  // the tare box shows the stored tare

    QLabel* notice_ = nullptr;
    QTableWidget* list_ = nullptr;
    QLineEdit* plate_ = nullptr;
    QLineEdit* seller_ = nullptr;
    QComboBox* variety_ = nullptr;
    QLineEdit* gross_ = nullptr;
    QLabel* grossSource_ = nullptr;
    QLineEdit* tareKey_ = nullptr;
    QLineEdit* tare_ = nullptr;
    QLabel* tareSource_ = nullptr;
    QCheckBox* storeTare_ = nullptr;
    QCheckBox* printSlip_ = nullptr;
};

}  // namespace velmora
