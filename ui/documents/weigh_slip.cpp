/*
 * Turns a weigh ticket into a printed slip. The ticket is first flattened to ready texts, and the
 * page layout then draws those texts as a bordered two-column table without going back to the
 * ticket. The document object carries the texts between these two steps and gives each layout its
 * own copy of them. Printing builds the texts, wraps them in a document and passes that to the
 * preview.
 */
#include "ui/documents/weigh_slip.hpp"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "core/decimal_sum.hpp"
#include "ui/documents/paper_font.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/printing/printing.hpp"

namespace velmora {
namespace {

// Laid out in tenths of a millimetre.

QString Kilograms(const std::string& kilograms) {
    return FromUtf8(kilograms) + QStringLiteral(" 公斤");
}

// The net weight as the core subtracts it, exactly: "22340 公斤".
QString NetText(const ledger::WeighTicket& ticket) {
    // `tare` is dereferenced without a check, so the ticket must already hold one;
    // MakeWeighSlipContent calls this only in its finished branch. A weight that does not read as
    // a decimal gives a dash instead of a net weight.
    const DecimalReading gross = ReadDecimalText(ticket.gross.kilograms);
    const DecimalReading tare = ReadDecimalText(ticket.tare->kilograms);
    if (!gross.ok() || !tare.ok())
        return QStringLiteral("—");
    // Subtracts the decimal readings, not doubles: "30000" less "7660" prints as "22340 公斤".
    return Kilograms(DecimalText(gross.value - tare.value, false));
}

class WeighSlipLayout final : public PaperPageLayout {
  public:
    WeighSlipLayout(const WeighSlipContent& content, QSizeF paperMm)
        : PaperPageLayout(paperMm), content_(content) {}

  private:
    void paintPaper(QPainter& painter) const override {
        painter.setPen(QPen(Qt::black, 2.0));
        painter.setBrush(Qt::NoBrush);
        // 12 mm are kept free left and right. On A5, 1480 units wide, that leaves w = 1240; after
        // the translate below, x = 0 is the table's left edge and y = 0 lies 10 mm under the top
        // of the paper.
        const double side = 120;
        const double w = paperWidth() - 2 * side;
        painter.translate(side, 100);
        double y = 0;
        painter.setFont(SlipFont(64, true, true));
        painter.drawText(QRectF(0, y, w, 100), Qt::AlignCenter, content_.title);
        y += 120;
        painter.setFont(SlipFont(34, false));
        painter.drawText(QRectF(0, y, w, 50), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("磅单号：") + content_.number);
        painter.drawText(QRectF(0, y, w, 50), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("状态：") + content_.state);
        y += 64;
        const double captionWidth = w * 0.28;
        const QFont captionFont = SlipFont(36, true);
        const QFont valueFont = SlipFont(36, false);
        for (const WeighSlipLine& line : content_.lines) {
            // boundingRect measures with the painter's current font, so the value font has to be
            // set first; the row before left it set, but the first row comes here with the header
            // font.
            painter.setFont(valueFont);
            // The 24 units taken off are the 12 trimmed from each side when the value is drawn, so
            // the text wraps here as it will in its cell. Change both together, or a long value
            // may need more height than its row has.
            const QRectF measured = painter.boundingRect(QRectF(0, 0, w - captionWidth - 24, 1000),
                                                         Qt::TextWordWrap, line.value);
            // A row is at least 7 mm high; a wrapped value measured at 90 units gets 110 and
            // pushes down all that follows.
            const double rowHeight = std::max(70.0, measured.height() + 20);
            const QRectF caption(0, y, captionWidth, rowHeight);
            const QRectF value(captionWidth, y, w - captionWidth, rowHeight);
            painter.drawRect(caption);
            painter.drawRect(value);
            painter.setFont(captionFont);
            painter.drawText(caption.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             line.caption);
            painter.setFont(valueFont);
            painter.drawText(value.adjusted(12, 0, -12, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, line.value);
            y += rowHeight;
        }
        y += 120;
        painter.setFont(SlipFont(36, false));
        painter.drawText(QRectF(0, y, w / 2, 60), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("司磅员签字：__________"));
        painter.drawText(QRectF(w / 2, y, w / 2, 60), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("司机签字：__________"));
    }

    WeighSlipContent content_;
};

}  // namespace

// Only the scale's own origin mark gives "磅取" with the time; any other origin reads as typed.
QString WeighingSourceText(const ledger::Weighing& weighing) {
    if (weighing.origin == ledger::kScaleOrigin)
        return QStringLiteral("磅取 ") + FromUtf8(weighing.weighedAt);
    return QStringLiteral("手输");
}

// The presence of a tare, not the ticket's state, picks the title and the tare rows. A ticket
// voided before its second weighing therefore keeps "磅单（毛重）" and "（待回皮）", and gains the void
// reason as its last row. The layout draws the rows in the order they are added here.
WeighSlipContent MakeWeighSlipContent(const ledger::WeighTicket& ticket) {
    WeighSlipContent slip;
    const bool finished = ticket.tare.has_value();
    slip.title = finished ? QStringLiteral("磅单") : QStringLiteral("磅单（毛重）");
    slip.number = FromUtf8(ticket.number);
    slip.state = FromUtf8(ledger::TicketStateText(ticket.state));
    const auto text = [](const std::string& utf8) {
        return utf8.empty() ? QStringLiteral("—") : FromUtf8(utf8);
    };
    slip.lines = {
        {QStringLiteral("车号"), text(ticket.plate)},
        {QStringLiteral("售粮人"), text(ticket.seller)},
        {QStringLiteral("品种"), text(ticket.variety)},
        {QStringLiteral("毛重"), Kilograms(ticket.gross.kilograms)},
        {QStringLiteral("毛重时间"), FromUtf8(ticket.gross.weighedAt)},
        {QStringLiteral("毛重来源"), WeighingSourceText(ticket.gross)},
    };
    if (!ticket.gross.rawFrame.empty())
        slip.lines.push_back({QStringLiteral("毛重原始数据"), FromUtf8(ticket.gross.rawFrame)});
    if (finished) {
        const ledger::Weighing& tare = *ticket.tare;
        QString source = WeighingSourceText(tare);
        // A stored tare shows both its storing date and how it was weighed, as in "存皮（2026-12-01
        // 存，手输）". Both texts go into one arg call, so a "%" sequence inside the first is not taken
        // for a placeholder.
        if (!ticket.storedTareDate.empty()) {
            source = QStringLiteral("存皮（%1 存，%2）")
                         .arg(FromUtf8(ticket.storedTareDate), WeighingSourceText(tare));
        }
        slip.lines.push_back({QStringLiteral("皮重"), Kilograms(tare.kilograms)});
        slip.lines.push_back({QStringLiteral("皮重时间"), FromUtf8(tare.weighedAt)});
        slip.lines.push_back({QStringLiteral("皮重来源"), source});
        if (!tare.rawFrame.empty())
            slip.lines.push_back({QStringLiteral("皮重原始数据"), FromUtf8(tare.rawFrame)});
        slip.lines.push_back({QStringLiteral("净重"), NetText(ticket)});
    } else {
        slip.lines.push_back({QStringLiteral("皮重"), QStringLiteral("（待回皮）")});
    }
    if (ticket.state == ledger::TicketState::Voided)
        slip.lines.push_back({QStringLiteral("作废原因"), FromUtf8(ticket.voidReason)});
    return slip;
}

WeighSlipDocument::WeighSlipDocument(WeighSlipContent content, QWidget* window)
    : content_(std::move(content)), window_(window) {}

// The margins are ignored, since the layout keeps its own borders. It also copies the content, so
// it does not depend on this document staying alive.
std::unique_ptr<PageLayout> WeighSlipDocument::layOut(const PrintMargins&, QSizeF paperMm) const {
    return std::make_unique<WeighSlipLayout>(content_, paperMm);
}

QString WeighSlipDocument::jobName() const {
    return QStringLiteral("磅单 ") + content_.number;
}

std::optional<QPageSize> WeighSlipDocument::fixedPageSize() const {
    return QPageSize(QPageSize::A5);
}

void PrintWeighSlip(const ledger::WeighTicket& ticket, QWidget* window) {
    // Document and printer are locals, so the preview must be done with both by the time it
    // returns.
    const WeighSlipDocument slip(MakeWeighSlipContent(ticket), window);
    QPrinter printer(QPrinter::HighResolution);
    ShowPrintPreview(slip, printer);  // on the slip's own paper
}

}  // namespace velmora
