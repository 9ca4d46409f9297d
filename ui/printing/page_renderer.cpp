#include "ui/printing/page_renderer.hpp"

#include <QFontMetricsF>
#include <QLineF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRectF>
#include <algorithm>
#include <array>
#include <optional>

#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {

namespace {

constexpr double kMmPerInch = 25.4;
// One screen pixel at the usual 96 pixels per inch: a table that fits keeps its screen size.
constexpr double kNaturalMmPerPixel = kMmPerInch / 96.0;
// Space between a cell's border and its text, in screen pixels.
constexpr double kCellPadding = 3.0;
constexpr double kGridLineWidth = 1.0;

double TenthsToMm(int tenths) {
    return tenths / 10.0;
}

// A font whose size is in pixels: sizes given in points are taken at the screen's resolution,
// so that the font is as large, relative to the cells, as on screen.
QFont InPixels(QFont font, double screenDpi) {
    if (font.pixelSize() <= 0) {
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
        font.setPixelSize(std::max(1, static_cast<int>(points * screenDpi / 72.0 + 0.5)));
    }
    return font;
}

// The title's face, with sans-serif Chinese faces behind it for systems that lack it.
QFont TitleFont(const GridPrintTitle& title) {
    QFont font;
    QStringList families{FromGbk(title.face)};
    for (const char* fallback : {"SimHei", "Microsoft YaHei", "WenQuanYi Zen Hei",
                                 "Noto Sans CJK SC", "Source Han Sans SC", "Droid Sans Fallback"})
        families << QString::fromLatin1(fallback);
    font.setFamilies(families);
    font.setPixelSize(title.size);
    font.setBold(title.bold);
    return font;
}

// A cell font with its metrics and the advances of the ASCII characters: the width of the
// numbers that fill the table is summed from those, without shaping each text.
class CellFont {
  public:
    explicit CellFont(const QFont& font) : font_(font), metrics_(font) { advances_.fill(-1); }
    const QFont& font() const { return font_; }
    const QFontMetricsF& metrics() const { return metrics_; }
    double width(const QString& text) {
        double width = 0;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code >= advances_.size())
                return metrics_.horizontalAdvance(text);
            double& advance = advances_[code];
            if (advance < 0)
                advance = metrics_.horizontalAdvance(c);
            width += advance;
        }
        return width;
    }

  private:
    QFont font_;
    QFontMetricsF metrics_;
    std::array<double, 128> advances_{};
};

// A cell's text as the grid shows it: aligned, vertically centred; a text too long for a
// single-line cell is cut short with an ellipsis, a wrapping cell breaks it into lines.
void PaintCellText(QPainter& painter, CellFont& font, const QRectF& cell, QString text,
                   const GridCellFormat& format) {
    const QFontMetricsF& metrics = font.metrics();
    const Qt::Alignment horizontal = HorizontalAlignment(format.alignment);
    if (format.wraps) {
        painter.drawText(cell, static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextWordWrap),
                         text);
        return;
    }
    // Placed by hand rather than through drawText's formatting: much quicker on long tables.
    double width = font.width(text);
    if (width > cell.width()) {
        text = metrics.elidedText(text, Qt::ElideRight, cell.width());
        width = metrics.horizontalAdvance(text);
    }
    double x = cell.left();
    if (horizontal == Qt::AlignHCenter)
        x += (cell.width() - width) / 2;
    else if (horizontal == Qt::AlignRight)
        x = cell.right() - width;
    const double baseline = cell.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(QPointF(x, baseline), text);
}

}  // namespace

PrintMargins DefaultPrintMargins() {
    return PrintMargins{};
}

PrintMargins ClampedMargins(PrintMargins m) {
    for (int* field : {&m.top, &m.bottom, &m.left, &m.right, &m.header, &m.footer, &m.titleGap})
        *field = std::clamp(*field, PrintMargins::kMin, PrintMargins::kMax);
    return m;
}

QString PageRenderer::pageText(int page, int pageCount) {
    return QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pageCount);
}

QString PageRenderer::dateText(QDate date) {
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

PageRenderer::PageRenderer(const PriceListGrid& grid, const PrintMargins& marginsIn, QSizeF paperMm,
                           QDate date)
    : grid_(grid), date_(date) {
    const PrintMargins margins = ClampedMargins(marginsIn);
    screenDpi_ = grid.logicalDpiY() > 0 ? grid.logicalDpiY() : 96;

    // Columns at their screen widths; the scale shrinks the table to the width between the
    // side margins when it is wider.
    const std::int32_t columns = grid.columnCount();
    columnLeft_.resize(static_cast<std::size_t>(columns) + 1);
    double tableWidth = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        columnLeft_[static_cast<std::size_t>(c)] = tableWidth;
        tableWidth += std::max(0, grid.gridColumnWidth(c));
    }
    columnLeft_.back() = tableWidth;
    const double bandWidthMm =
        std::max(1.0, paperMm.width() - TenthsToMm(margins.left) - TenthsToMm(margins.right));
    mmPerUnit_ = kNaturalMmPerPixel;
    if (tableWidth * mmPerUnit_ > bandWidthMm)
        mmPerUnit_ = bandWidthMm / tableWidth;

    auto units = [this](double mm) { return mm / mmPerUnit_; };
    paperHeight_ = units(paperMm.height());
    bandLeft_ = units(TenthsToMm(margins.left));
    bandWidth_ = units(bandWidthMm);
    tableLeft_ = bandLeft_ + std::max(0.0, (bandWidth_ - tableWidth) / 2);
    for (double& x : columnLeft_)
        x += tableLeft_;

    titleFont_ = TitleFont(grid.printTitle());
    titleTop_ = units(TenthsToMm(margins.header));
    titleHeight_ = QFontMetricsF(titleFont_).height();
    tableTop_ = std::max(units(TenthsToMm(margins.top)),
                         titleTop_ + titleHeight_ + units(TenthsToMm(margins.titleGap)));

    footerFont_ = InPixels(grid.font(), screenDpi_);
    footerFont_.setBold(true);
    footerHeight_ = QFontMetricsF(footerFont_).height();
    footerTop_ = paperHeight_ - units(TenthsToMm(margins.footer)) - footerHeight_;
    const double tableBottom =
        std::min(paperHeight_ - units(TenthsToMm(margins.bottom)), footerTop_);

    // Page breaks: the header row heads every page, then the rows that fit (at least one, so
    // that a row taller than the page still gets printed and the layout always advances).
    const std::int32_t rows = grid.rowCount();
    const double room = tableBottom - tableTop_ - grid.gridRowHeight(0);
    pageFirstRow_.push_back(1);
    double used = 0;
    for (std::int32_t r = 1; r < rows; ++r) {
        const double height = std::max(0, grid.gridRowHeight(r));
        if (used > 0 && used + height > room) {
            pageFirstRow_.push_back(r);
            used = 0;
        }
        used += height;
    }
}

std::int32_t PageRenderer::firstRow(int page) const {
    return pageFirstRow_.at(static_cast<std::size_t>(page));
}

std::int32_t PageRenderer::lastRow(int page) const {
    const auto next = static_cast<std::size_t>(page) + 1;
    return next < pageFirstRow_.size() ? pageFirstRow_[next] - 1 : grid_.rowCount() - 1;
}

void PageRenderer::paintPage(QPainter& painter, int page, double dotsPerInchX,
                             double dotsPerInchY) const {
    if (page < 0 || page >= pageCount() || dotsPerInchX <= 0 || dotsPerInchY <= 0)
        return;
    painter.save();
    painter.scale(dotsPerInchX / kMmPerInch * mmPerUnit_, dotsPerInchY / kMmPerInch * mmPerUnit_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    paintTitle(painter);
    paintTable(painter, page);
    paintFooter(painter, page);
    painter.restore();
}

void PageRenderer::paintTitle(QPainter& painter) const {
    const GridPrintTitle& title = grid_.printTitle();
    if (title.text.empty())
        return;
    painter.setFont(titleFont_);
    const QRectF band(bandLeft_, titleTop_, bandWidth_, titleHeight_);
    painter.drawText(band, HorizontalAlignment(title.alignment) | Qt::AlignVCenter,
                     FromGbk(title.text));
}

void PageRenderer::paintTable(QPainter& painter, int page) const {
    const std::int32_t columns = grid_.columnCount();
    const std::int32_t first = firstRow(page);
    const std::int32_t last = lastRow(page);
    const double tableRight = columnLeft_.back();

    std::vector<QLineF> lines;
    lines.reserve(static_cast<std::size_t>(last - first + 3 + columns + 1));
    std::optional<CellFont> font;

    double y = tableTop_;
    auto paintRow = [&](std::int32_t row) {
        const double height = std::max(0, grid_.gridRowHeight(row));
        lines.emplace_back(tableLeft_, y, tableRight, y);
        for (std::int32_t c = 0; c < columns; ++c) {
            const GbkText bytes = grid_.GetCellText(row, c);
            if (bytes.empty())
                continue;
            const QFont cellFont = InPixels(grid_.cellFont(row, c), screenDpi_);
            if (!font || !(cellFont == font->font())) {
                font.emplace(cellFont);
                painter.setFont(cellFont);
            }
            const GridCellFormat format = grid_.cellFormat(row, c);
            const auto column = static_cast<std::size_t>(c);
            const QRectF cell(columnLeft_[column] + kCellPadding, y,
                              columnLeft_[column + 1] - columnLeft_[column] - 2 * kCellPadding,
                              height);
            if (cell.width() <= 0)
                continue;
            PaintCellText(painter, *font, cell, FromGbk(bytes), format);
        }
        y += height;
    };
    paintRow(0);
    for (std::int32_t row = first; row <= last; ++row)
        paintRow(row);
    lines.emplace_back(tableLeft_, y, tableRight, y);
    for (double x : columnLeft_)
        lines.emplace_back(x, tableTop_, x, y);

    QPen pen(Qt::black, kGridLineWidth);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    painter.setPen(Qt::black);
}

void PageRenderer::paintFooter(QPainter& painter, int page) const {
    painter.setFont(footerFont_);
    const QRectF band(bandLeft_, footerTop_, bandWidth_, footerHeight_);
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, dateText(date_));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, pageText(page + 1, pageCount()));
}

void PreparePrinter(QPrinter& printer) {
    if (!printer.fullPage())
        printer.setFullPage(true);
    if (printer.pageLayout().margins() != QMarginsF())
        printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

QSizeF PaperSizeMm(const QPrinter& printer) {
    return printer.pageLayout().paintRect(QPageLayout::Millimeter).size();
}

PrintOutcome RenderDocument(const PriceListGrid& grid, QPrinter& printer,
                            const PrintMargins& margins, int* laidOutPages) {
    return RenderDocument(GridDocument(grid), printer, margins, laidOutPages);
}

PrintOutcome RenderDocument(const PrintDocument& document, QPrinter& printer,
                            const PrintMargins& margins, int* laidOutPages) {
    const std::unique_ptr<PageLayout> layout = document.layOut(margins, PaperSizeMm(printer));
    const PageLayout& renderer = *layout;
    if (laidOutPages != nullptr)
        *laidOutPages = renderer.pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::CannotOpen;
    auto abandon = [&] {
        printer.abort();
        painter.end();
        return PrintOutcome::FailedPartWay;
    };
    for (int page = 0; page < renderer.pageCount(); ++page) {
        if (page > 0 && !printer.newPage())
            return abandon();
        renderer.paintPage(painter, page);
        if (!painter.isActive() || printer.printerState() == QPrinter::Error)
            return abandon();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return PrintOutcome::FailedPartWay;
    return PrintOutcome::Printed;
}

}  // namespace velmora
