/*
 * Turns a ledger lot into finished strings and draws them as a ruled table or a narrow receipt.
 * MakeSlipContent() does the reading and formatting of the record, so SlipLayout deals only with
 * text and positions. PrintSettlementSlip() joins that content with a paper choice in a
 * SlipDocument and passes it to the preview; layOut() then copies the content into a layout for
 * the paper size it receives. That size, not the SlipPaper value, decides between table and
 * receipt.
 */
#include "ui/documents/settlement_slip.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "core/capital_amount.hpp"
#include "ledger/lot_fields.hpp"
#include "ui/documents/paper_font.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/printing/printing.hpp"

namespace velmora {

namespace {

// The slip is laid out in tenths of a millimetre.
// Below this width (in millimetres) the slip is a receipt: one field a line.
constexpr double kReceiptWidthMm = 120.0;

// The slip painted in tenths of a millimetre, the paper's top left corner at the origin.
class SlipLayout final : public PaperPageLayout {
  public:
    SlipLayout(const SlipContent& content, QSizeF paperMm)
        : PaperPageLayout(paperMm), content_(content) {}

  private:
    void paintPaper(QPainter& painter) const override {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2.0));
        painter.setBrush(Qt::NoBrush);
        // The limit is 1200 units: an 80 mm roll at 800 gets the receipt, an upright A5 sheet at
        // 1480 gets the table.
        if (paperWidth() < kReceiptWidthMm * kUnitsPerMm)
            paintReceipt(painter);
        else
            paintSheet(painter);
    }

    // A4, A5 and continuous paper: the fields in a table of two caption and value pairs a row.
    void paintSheet(QPainter& painter) const {
        const double side = 100;
        const double width = paperWidth() - 2 * side;
        // Everything is drawn at this scale; a paper too low for the slip shrinks it, and so
        // does a slip with more rows than the designed one's room holds.
        const double rows = static_cast<double>((content_.fields.size() + 1) / 2 + 2);
        // The sum follows the steps of y below: title 110, void note 40, number and date 70, rows
        // of 72, gap 110, signatures 60. A height changed there must be changed here too. Thirteen
        // fields make 7 + 2 = 9 rows and 998 units, so the minimum of 1100 applies; eighteen make
        // 11 rows and 1142.
        const double natural =
            std::max(1100.0, 110 + (content_.voided ? 40 : 0) + 70 + rows * 72 + 110 + 60);
        // The 120 units are the 80 above the slip and 40 kept free below it. The scale never
        // exceeds 1, so a tall paper leaves blank space and does not enlarge the slip.
        const double scale = std::min(1.0, (paperHeight() - 120) / natural);
        painter.translate(side, 80);
        painter.scale(scale, scale);
        // Dividing by the scale keeps the table at full width when it shrinks: 1900 units at 0.8
        // become 2375, which draw as 1900 again.
        const double w = width / scale;
        double y = 0;

        painter.setFont(SlipFont(64, true, true));
        painter.drawText(QRectF(0, y, w, 100), Qt::AlignCenter, content_.title);
        y += 110;
        if (content_.voided) {
            painter.setFont(SlipFont(40, true));
            painter.drawText(QRectF(0, y - 20, w, 50), Qt::AlignCenter,
                             QStringLiteral("（此批已作废）"));
            y += 40;
        }
        painter.setFont(SlipFont(36, false));
        // The number and the date share one box and are aligned to opposite edges.
        painter.drawText(QRectF(0, y, w, 60), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("编号：") + content_.number);
        painter.drawText(QRectF(0, y, w, 60), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("日期：") + content_.recordedAt);
        y += 70;

        const double rowHeight = 72;
        // A caption and a value take 0.17 + 0.33 = half the width, so two pairs fill a row
        // exactly.
        const double captionWidth = w * 0.17;
        const double valueWidth = w * 0.33;
        const QFont captionFont = SlipFont(38, true);
        const QFont valueFont = SlipFont(38, false);
        // Captures y by reference, so each cell lands on the current row; y may move on only after
        // the whole row is drawn.
        auto cell = [&](double x, double cellWidth, const QString& text, const QFont& font,
                        Qt::Alignment alignment) {
            const QRectF box(x, y, cellWidth, rowHeight);
            painter.drawRect(box);
            painter.setFont(font);
            painter.drawText(box.adjusted(12, 0, -12, 0), alignment | Qt::AlignVCenter, text);
        };
        const std::vector<SlipField>& fields = content_.fields;
        // Takes two fields a pass. With thirteen, the last pass starts at index 12 and has no
        // partner; with none, only the amount rows are drawn.
        for (std::size_t i = 0; i < fields.size(); i += 2) {
            cell(0, captionWidth, fields[i].caption, captionFont, Qt::AlignLeft);
            if (i + 1 == fields.size()) {
                // A field left over takes the whole row.
                cell(captionWidth, w - captionWidth, fields[i].value, valueFont, Qt::AlignLeft);
            } else {
                cell(captionWidth, valueWidth, fields[i].value, valueFont, Qt::AlignLeft);
                cell(captionWidth + valueWidth, captionWidth, fields[i + 1].caption, captionFont,
                     Qt::AlignLeft);
                cell(2 * captionWidth + valueWidth, valueWidth, fields[i + 1].value, valueFont,
                     Qt::AlignLeft);
            }
            y += rowHeight;
        }
        cell(0, captionWidth, QStringLiteral("金额"), captionFont, Qt::AlignLeft);
        cell(captionWidth, w - captionWidth, content_.amount, SlipFont(42, true), Qt::AlignLeft);
        y += rowHeight;
        cell(0, captionWidth, QStringLiteral("金额大写"), captionFont, Qt::AlignLeft);
        cell(captionWidth, w - captionWidth, content_.amountInWords, SlipFont(42, true),
             Qt::AlignLeft);
        y += rowHeight + 110;

        painter.setFont(SlipFont(38, false));
        painter.drawText(QRectF(0, y, w / 2, 60), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("收购员签字：________________"));
        painter.drawText(QRectF(w / 2, y, w / 2, 60), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("售粮人签字：________________"));
    }

    // An 80 mm receipt: one field a line, the amount in words wrapped to the width.
    void paintReceipt(QPainter& painter) const {
        // Leaves 800 - 60 = 740 units for text on an 80 mm roll.
        const double side = 30;
        const double w = paperWidth() - 2 * side;
        painter.translate(side, 40);
        double y = 0;
        // Measures the wrapped text first, then draws it in a box of that height and moves y past
        // it with 8 units of space. The font has to be set before measuring, or the height would
        // belong to the previous line's font.
        auto line = [&](const QString& text, const QFont& font, Qt::Alignment alignment) {
            painter.setFont(font);
            const QRectF box =
                painter.boundingRect(QRectF(0, y, w, 1000), alignment | Qt::TextWordWrap, text);
            painter.drawText(QRectF(0, y, w, box.height()), alignment | Qt::TextWordWrap, text);
            y += box.height() + 8;
        };
        auto rule = [&] {
            // Saving and restoring keeps the dashed pen from staying on the painter after the
            // line.
            painter.save();
            painter.setPen(QPen(Qt::black, 2.0, Qt::DashLine));
            painter.drawLine(QPointF(0, y + 6), QPointF(w, y + 6));
            painter.restore();
            y += 16;
        };
        line(content_.title, SlipFont(46, true, true), Qt::AlignHCenter);
        if (content_.voided)
            line(QStringLiteral("（此批已作废）"), SlipFont(32, true), Qt::AlignHCenter);
        const QFont font = SlipFont(30, false);
        line(QStringLiteral("编号：") + content_.number, font, Qt::AlignLeft);
        line(QStringLiteral("日期：") + content_.recordedAt, font, Qt::AlignLeft);
        rule();
        for (const SlipField& field : content_.fields)
            line(field.caption + QStringLiteral("：") + field.value, font, Qt::AlignLeft);
        rule();
        line(QStringLiteral("金额：") + content_.amount, SlipFont(34, true), Qt::AlignLeft);
        line(QStringLiteral("大写：") + content_.amountInWords, SlipFont(30, true), Qt::AlignLeft);
        rule();
        // Extra space here and before the second signature leaves room to write by hand.
        y += 40;
        line(QStringLiteral("收购员签字：__________"), font, Qt::AlignLeft);
        y += 30;
        line(QStringLiteral("售粮人签字：__________"), font, Qt::AlignLeft);
    }

    // A copy, so the layout does not depend on the document that made it.
    SlipContent content_;
};

}  // namespace

QString SlipPaperName(SlipPaper paper) {
    switch (paper) {
        case SlipPaper::A4:
            return QStringLiteral("A4 纸");
        case SlipPaper::A5:
            return QStringLiteral("A5 纸");
        case SlipPaper::Continuous:
            return QStringLiteral("9.5×5.5 英寸连续纸（241.3×139.7 毫米，针式打印机）");
        case SlipPaper::Receipt80:
            return QStringLiteral("80 毫米小票纸");
    }
    // Reached only by a value outside the four cases. Leaving out a default label lets compilers
    // warn when a new paper is not handled here.
    return {};
}

QPageSize SlipPageSize(SlipPaper paper) {
    switch (paper) {
        case SlipPaper::A4:
            return QPageSize(QPageSize::A4);
        case SlipPaper::A5:
            return QPageSize(QPageSize::A5);
        case SlipPaper::Continuous:
            // Continuous forms are made on a half-inch hole pitch: in inches the form is exact,
            // where 241 × 140 mm would run 0.3 mm long on every slip.
            return QPageSize(QSizeF(9.5, 5.5), QPageSize::Inch,
                             QStringLiteral("9.5×5.5 英寸连续纸"), QPageSize::ExactMatch);
        case SlipPaper::Receipt80:
            // ExactMatch keeps Qt from replacing the custom size with a standard one close to it.
            return QPageSize(QSizeF(80, 200), QPageSize::Millimeter,
                             QStringLiteral("80 毫米小票纸"), QPageSize::ExactMatch);
    }
    // A value outside the enumeration falls back to A5.
    return QPageSize(QPageSize::A5);
}

// Reads everything the slip shows from the record, so the content stays valid after the lot is
// gone or changed. The reprint flag affects only the title.
SlipContent MakeSlipContent(const ledger::LotRecord& lot, bool reprint) {
    SlipContent slip;
    slip.title = QStringLiteral("粮食收购结算单");
    if (reprint)
        slip.title += QStringLiteral("（补打）");
    slip.number = FromUtf8(lot.number);
    slip.recordedAt = FromUtf8(lot.recordedAt);
    slip.voided = lot.state == ledger::LotState::Voided;
    // The rows in the order of the table of fields; the payment is the slip's amount.
    for (const ledger::LotField field : ledger::SlipFields()) {
        // A field without a row is left out altogether, so the later ones move up and the sheet's
        // row count follows the fields actually present.
        if (const std::optional<ledger::FieldRow> row = ledger::SlipRow(lot, field))
            slip.fields.push_back({FromUtf8(row->caption), FromUtf8(row->text)});
    }
    using ledger::LotField;
    slip.amount = FromUtf8(
        ledger::WithUnit(LotField::Payment, ledger::ShownFigure(LotField::Payment, lot.payment)));
    // The conversion to words can fail; the slip then prints a note in their place and still shows
    // the amount in figures.
    const CapitalAmount words = CapitalAmountText(lot.payment, {});
    slip.amountInWords = words.ok() ? QStringLiteral("人民币 ") + FromUtf8(words.text)
                                    : QStringLiteral("（金额无法写成大写）");
    return slip;
}

// The content is taken by value and moved in; the window is only pointed to, not owned.
SlipDocument::SlipDocument(SlipContent content, SlipPaper paper, QWidget* window)
    : content_(std::move(content)), paper_(paper), window_(window) {}

std::unique_ptr<PageLayout> SlipDocument::layOut(const PrintMargins&, QSizeF paperMm) const {
    // The slip keeps its own margins, sized for receipts and sheets alike.
    return std::make_unique<SlipLayout>(content_, paperMm);
}

QString SlipDocument::jobName() const {
    // The number tells one slip from another among the print jobs.
    return QStringLiteral("粮食收购结算单 ") + content_.number;
}

std::optional<QPageSize> SlipDocument::fixedPageSize() const {
    return SlipPageSize(paper_);
}

void PrintSettlementSlip(const ledger::LotRecord& lot, SlipPaper paper, bool reprint,
                         QWidget* window) {
    // The slip and the printer are local to this call, and the preview works on them by name, so
    // they last just as long as the call.
    const SlipDocument slip(MakeSlipContent(lot, reprint), paper, window);
    QPrinter printer(QPrinter::HighResolution);
    ShowPrintPreview(slip, printer);  // on the slip's own paper
}

}  // namespace velmora
