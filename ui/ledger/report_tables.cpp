/*
 * Turns the rows of a day report or a seller statement into a TextTable, and puts such a table on
 * screen. RowsTable() does the common part: it copies the texts, keeps the kind of each row and
 * ties both to a format function, DayReportFormat() or StatementFormat(). The public makers then
 * add title, sheet name and column widths. Row 0 is the header row throughout, which ShowTableIn()
 * relies on when it moves that row into the headings.
 */
#include "ui/ledger/report_tables.hpp"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <utility>
#include <vector>

#include "ui/platform/gbk.hpp"

namespace velmora {

namespace {

// Widths in pixels of the report's and of the statement's columns.
const std::vector<int> kDayReportWidths = {150, 60, 100, 90, 100, 90, 90, 145, 150};
const std::vector<int> kStatementWidths = {110, 150, 70, 60, 80, 70, 90, 70, 90, 90, 100};

QStringList RowTexts(const std::vector<std::string>& cells) {
    QStringList texts;
    texts.reserve(static_cast<int>(cells.size()));
    for (const std::string& cell : cells)
        texts << FromUtf8(cell);
    return texts;
}

// A table of `rows` of one kind each: the first the header row; `format` gives the format of a
// cell by the kind of its row and its column.
template <class Row, class Kind>
TextTable RowsTable(const std::vector<Row>& rows, CellFormat (*format)(Kind, std::size_t)) {
    TextTable table;
    std::vector<QStringList> texts;
    std::vector<Kind> kinds;
    texts.reserve(rows.size());
    kinds.reserve(rows.size());
    // Texts and kinds are filled in step, so one index means the same row in both.
    for (const Row& row : rows) {
        texts.push_back(RowTexts(row.cells));
        kinds.push_back(row.kind);
    }
    HoldTexts(table, std::move(texts));
    // The function owns the kinds, so the table may outlive `rows`, which the callers pass as a
    // temporary. A cell outside the rows, or a negative column, gets the default format; the
    // header row is looked up by its kind like the others.
    table.format = [kinds = std::move(kinds), format](std::int32_t row, std::int32_t column) {
        if (row < 0 || static_cast<std::size_t>(row) >= kinds.size() || column < 0)
            return CellFormat{};
        return format(kinds[static_cast<std::size_t>(row)], static_cast<std::size_t>(column));
    };
    table.title.pixelSize = 22;
    table.title.bold = true;
    return table;
}

// The number test comes first, so the left-aligned cases apply only to cells that are not numbers.
// A Voided row's column 6 is then left-aligned and wrapped, while its column 5, if no number,
// stays centred.
CellFormat DayReportFormat(ledger::ReportRowKind kind, std::size_t column) {
    CellFormat format;
    format.alignment = CellAlignment::Centred;
    if (ledger::IsReportNumberCell(kind, column)) {
        format.alignment = CellAlignment::Right;
        format.number = true;
    } else if (kind == ledger::ReportRowKind::Section && column == 0) {
        format.alignment = CellAlignment::Left;
        format.wraps = true;
    } else if (kind == ledger::ReportRowKind::Voided && column == 6) {
        format.alignment = CellAlignment::Left;  // the reason
        format.wraps = true;
    }
    return format;
}

// Same order of tests as in DayReportFormat(), here with column 1 as the one that holds long text.
// The same column in a row of another kind stays centred or, for a number, goes right.
CellFormat StatementFormat(ledger::StatementRowKind kind, std::size_t column) {
    using Kind = ledger::StatementRowKind;
    CellFormat format;
    format.alignment = CellAlignment::Centred;
    if (ledger::IsStatementNumberCell(kind, column)) {
        format.alignment = CellAlignment::Right;
        format.number = true;
    } else if ((kind == Kind::Capital || kind == Kind::Voided || kind == Kind::VoidedLot) &&
               column == 1) {
        // The amount in words and the notes on voided lots: left, broken into lines.
        format.alignment = CellAlignment::Left;
        format.wraps = true;
    }
    return format;
}

}  // namespace

// The days are written in the order given, not sorted; a caller with days the wrong way round has
// to swap them first.
QString ReportPeriodText(QDate first, QDate last) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    QString text = first.toString(format);
    if (last != first)
        text += QStringLiteral(" 至 ") + last.toString(format);
    return text;
}

QString DayReportTitle(QDate first, QDate last) {
    return QStringLiteral("收购日报 ") + ReportPeriodText(first, last);
}

TextTable DayReportTable(const ledger::DayReport& report, QDate first, QDate last) {
    TextTable table = RowsTable(ledger::DayReportRows(report), &DayReportFormat);
    table.title.text = DayReportTitle(first, last);
    table.sheetName = QStringLiteral("收购日报");
    table.columnWidths = kDayReportWidths;
    return table;
}

QString SellerStatementTitle(const ledger::SellerStatement& statement, QDate first, QDate last) {
    return QStringLiteral("售粮人对账单 ") + FromUtf8(statement.seller) + QStringLiteral(" ") +
           ReportPeriodText(first, last);
}

TextTable SellerStatementTable(const ledger::SellerStatement& statement, QDate first, QDate last) {
    TextTable table = RowsTable(ledger::SellerStatementRows(statement), &StatementFormat);
    table.title.text = SellerStatementTitle(statement, first, last);
    table.sheetName = QStringLiteral("售粮人对账单");
    table.columnWidths = kStatementWidths;
    return table;
}

// Needed because a statement's title holds the seller's name as recorded, which may contain such
// characters: "A/B" becomes "A_B". Each character is replaced by one "_", so the length stays the
// same, and no extension is added.
QString ProposedFileName(const QString& title) {
    QString name = title;
    for (QChar& c : name) {
        if (c.isSpace() || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = u'_';
    }
    return name;
}

void ShowTableIn(QTableWidget& view, const TextTable& table) {
    view.clear();
    // The header row does not count: a table of 5 rows gives 4 in the view, and its row 4 lands in
    // view row 3. The counts must be set before the items, because setItem() needs an existing
    // cell.
    view.setRowCount(table.rows > 0 ? table.rows - 1 : 0);
    view.setColumnCount(table.columns);
    QStringList headings;
    for (std::int32_t c = 0; c < table.columns; ++c)
        headings << table.cellText(0, c);
    view.setHorizontalHeaderLabels(headings);
    for (std::int32_t r = 1; r < table.rows; ++r) {
        for (std::int32_t c = 0; c < table.columns; ++c) {
            auto* item = new QTableWidgetItem(table.cellText(r, c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // As data: Qt 5 knows no setTextAlignment of a Qt::Alignment, Qt 6 deprecates the
            // int's.
            item->setData(Qt::TextAlignmentRole,
                          static_cast<int>(HorizontalAlignment(table.cellFormat(r, c).alignment) |
                                           Qt::AlignVCenter));
            // The view takes ownership of the item.
            view.setItem(r - 1, c, item);
        }
    }
    // Where the view stretches its last section, as LayOutReport() sets it, the last width gives
    // way to the space left over.
    for (std::int32_t c = 0; c < table.columns; ++c)
        view.setColumnWidth(c, table.columnWidth(c));
}

}  // namespace velmora
