// The calculator's side of the weighbridge's tickets: the "过磅" button and key (F7) that open
// the weighing window on the station's ledger, the closed ticket's weights held in 毛重编辑框 and
// 皮重编辑框 with their sources and the ticket's number (and its variety put into 品种组合框 when
// the list holds it), and the tickets on site shown again at start-up. The recorded lot's number
// is noted on the ticket by the ledger, in the transaction that records the lot.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>

class QComboBox;
class QWidget;

namespace velmora {

class Station;
class WeightField;

// The calculator's controls a closed ticket fills.
struct WeightBoxes {
    WeightField* gross;
    WeightField* tare;
    QComboBox* variety;
};

class TicketAttachment : public QObject {
  public:
    // Adds "过磅 F7" to `calculator` (reached by the mouse and F7, never by Tab).
    TicketAttachment(QWidget* calculator, Station& station, WeightBoxes boxes);

    // The weighing window, owned by the calculator; `notice` above its list when given. A
    // ticket closed there fills the boxes.
    void weighTruck(const QString& notice = {});
    // At start-up: the weighing window on the tickets still on site, when the ledger holds any.
    void showTicketsOnSiteAtStart();

  private:
    QWidget* calculator_;
    Station& station_;
    WeightBoxes boxes_;
};

// The notice the weighing window shows when it opens at start-up on `count` trucks on site.
QString StartUpNotice(std::size_t count);

}  // namespace velmora
