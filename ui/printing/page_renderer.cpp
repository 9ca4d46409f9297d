#include "ui/printing/page_renderer.hpp"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <array>
#include <optional>

#include "ui/platform/fonts.hpp"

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
QFont TitleFont(const TableTitle& title) {
    QFont font;
    font.setFamilies(QStringList{title.face} + TitleFallbackFamilies());
    font.setPixelSize(title.pixelSize);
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

// A cell's text as a grid on screen shows it: aligned, vertically centred; a text too long for a
// single-line cell is cut short with an ellipsis, a wrapping cell breaks it into lines.
void PaintCellText(QPainter& painter, CellFont& font, const QRectF& cell, QString text,
                   const CellFormat& format) {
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

QString PageRenderer::pageText(int page, int pageCount) {
    return QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pageCount);
}

QString PageRenderer::dateText(QDate date) {
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

PageRenderer::PageRenderer(const TextTable& table, const PrintMargins& marginsIn, QSizeF paperMm,
                           QDate date)
    : table_(table), date_(date) {
    const PrintMargins margins = ClampedMargins(marginsIn);
    screenDpi_ = table.dotsPerInch > 0 ? table.dotsPerInch : 96;

    // Columns at their screen widths; the scale shrinks the table to the width between the
    // side margins when it is wider.
    const std::int32_t columns = table.columns;
    columnLeft_.resize(static_cast<std::size_t>(columns) + 1);
    double tableWidth = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        columnLeft_[static_cast<std::size_t>(c)] = tableWidth;
        tableWidth += std::max(0, table.columnWidth(c));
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

    titleFont_ = TitleFont(table.title);
    titleTop_ = units(TenthsToMm(margins.header));
    titleHeight_ = QFontMetricsF(titleFont_).height();
    tableTop_ = std::max(units(TenthsToMm(margins.top)),
                         titleTop_ + titleHeight_ + units(TenthsToMm(margins.titleGap)));

    footerFont_ = InPixels(table.font, screenDpi_);
    footerFont_.setBold(true);
    footerHeight_ = QFontMetricsF(footerFont_).height();
    footerTop_ = paperHeight_ - units(TenthsToMm(margins.footer)) - footerHeight_;
    const double tableBottom =
        std::min(paperHeight_ - units(TenthsToMm(margins.bottom)), footerTop_);

    // Page breaks: the header row heads every page, then the rows that fit (at least one, so
    // that a row taller than the page still gets printed and the layout always advances).
    const std::int32_t rows = table.rows;
    const double rowHeight = std::max(0, table.rowHeight);
    const double room = tableBottom - tableTop_ - rowHeight;
    pageFirstRow_.push_back(1);
    double used = 0;
    for (std::int32_t r = 1; r < rows; ++r) {
        const double height = rowHeight;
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
    return next < pageFirstRow_.size() ? pageFirstRow_[next] - 1 : table_.rows - 1;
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
    const TableTitle& title = table_.title;
    if (title.text.isEmpty())
        return;
    painter.setFont(titleFont_);
    const QRectF band(bandLeft_, titleTop_, bandWidth_, titleHeight_);
    painter.drawText(band, HorizontalAlignment(title.alignment) | Qt::AlignVCenter, title.text);
}

void PageRenderer::paintTable(QPainter& painter, int page) const {
    const std::int32_t columns = table_.columns;
    const std::int32_t first = firstRow(page);
    const std::int32_t last = lastRow(page);
    const double tableRight = columnLeft_.back();

    std::vector<QLineF> lines;
    lines.reserve(static_cast<std::size_t>(last - first + 3 + columns + 1));
    std::optional<CellFont> font;

    double y = tableTop_;
    auto paintRow = [&](std::int32_t row) {
        const double height = std::max(0, table_.rowHeight);
        lines.emplace_back(tableLeft_, y, tableRight, y);
        for (std::int32_t c = 0; c < columns; ++c) {
            const QString text = table_.cellText(row, c);
            if (text.isEmpty())
                continue;
            const QFont cellFont = InPixels(table_.cellFont(row, c), screenDpi_);
            if (!font || !(cellFont == font->font())) {
                font.emplace(cellFont);
                painter.setFont(cellFont);
            }
            const CellFormat format = table_.cellFormat(row, c);
            const auto column = static_cast<std::size_t>(c);
            const QRectF cell(columnLeft_[column] + kCellPadding, y,
                              columnLeft_[column + 1] - columnLeft_[column] - 2 * kCellPadding,
                              height);
            if (cell.width() <= 0)
                continue;
            PaintCellText(painter, *font, cell, text, format);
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

std::unique_ptr<PageLayout> TableDocument::layOut(const PrintMargins& margins,
                                                  QSizeF paperMm) const {
    return std::make_unique<PageRenderer>(table_, margins, paperMm);
}

}  // namespace velmora
