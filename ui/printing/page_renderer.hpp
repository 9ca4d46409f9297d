// The printed pages of the price list grid: layout and painting, shared by the print preview,
// the printer and the tests.
//
// A page, from the top: the title band (the grid's print title), the table (the grid's header
// row, then as many rows as fit), and the footer band ("第 n 页 / 共 m 页" at the right, the date
// in the centre). The table keeps the grid's screen sizes, scaled to the paper; it is shrunk to
// the width between the side margins when it is wider than that.
//
// Pages are laid out arithmetically from the row heights; painting a page touches only the rows
// on that page, so any page of a long table is quick to paint.
#pragma once

#include <QDate>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <vector>

#include "ui/printing/print_document.hpp"

class QPainter;
class QPrinter;

namespace velmora {

class PriceListGrid;

// Margins of the printed page, in tenths of a millimetre.
struct PrintMargins {
    static constexpr int kMin = 0;
    static constexpr int kMax = 999;

    int top = 250;      // paper top edge to the table, at least
    int bottom = 200;   // paper bottom edge to the table, at least
    int left = 150;     // paper left edge to the table and the bands
    int right = 150;    // paper right edge to the table and the bands
    int header = 120;   // paper top edge to the title band
    int footer = 100;   // paper bottom edge to the footer band
    int titleGap = 50;  // title band to the table, at least

    friend bool operator==(const PrintMargins&, const PrintMargins&) = default;
};

// The grid's default margins.
PrintMargins DefaultPrintMargins();
// Every field held between kMin and kMax.
PrintMargins ClampedMargins(PrintMargins margins);

class PageRenderer final : public PageLayout {
  public:
    // Lays the pages of `grid` out on a paper of `paperMm` (the painter's origin at its top
    // left corner). The grid must outlive the renderer and keep its rows while it is used.
    PageRenderer(const PriceListGrid& grid, const PrintMargins& margins, QSizeF paperMm,
                 QDate date = QDate::currentDate());

    int pageCount() const override { return static_cast<int>(pageFirstRow_.size()); }
    // Data rows on page `page` (0-based): first to last, both included; first > last when the
    // page holds the header row only.
    std::int32_t firstRow(int page) const;
    std::int32_t lastRow(int page) const;
    // Millimetres of paper per screen pixel of the grid.
    double millimetresPerPixel() const { return mmPerUnit_; }

    using PageLayout::paintPage;
    void paintPage(QPainter& painter, int page, double dotsPerInchX,
                   double dotsPerInchY) const override;

    static QString pageText(int page, int pageCount);  // 1-based page
    static QString dateText(QDate date);

  private:
    void paintTitle(QPainter& painter) const;
    void paintTable(QPainter& painter, int page) const;
    void paintFooter(QPainter& painter, int page) const;

    const PriceListGrid& grid_;
    QDate date_;
    double mmPerUnit_ = 0;  // the scale: layout units (screen pixels) to millimetres
    // Everything below is in layout units, from the paper's top left corner.
    double paperHeight_ = 0;
    double bandLeft_ = 0;
    double bandWidth_ = 0;
    double titleTop_ = 0;
    double titleHeight_ = 0;
    double tableLeft_ = 0;
    double tableTop_ = 0;
    double footerTop_ = 0;
    double footerHeight_ = 0;
    std::vector<double> columnLeft_;  // one more than columns: the right edge last
    QFont titleFont_;
    QFont footerFont_;
    double screenDpi_ = 96;
    std::vector<std::int32_t> pageFirstRow_;
};

// How printing a document ended.
enum class PrintOutcome { Printed, CannotOpen, FailedPartWay };

// Makes the whole paper the painting area, with no margins of the printer's own: the renderer
// places everything itself. Call before a preview or a print.
void PreparePrinter(QPrinter& printer);
// The paper that the renderer lays out on, in millimetres.
QSizeF PaperSizeMm(const QPrinter& printer);

// Lays out and paints every page of `document` on `printer` as one document, in the printer's
// current state (a preview records the pages; a real printer or PDF file prints them).
// `laidOutPages`, when given, receives the number of pages the document was laid out in.
PrintOutcome RenderDocument(const PrintDocument& document, QPrinter& printer,
                            const PrintMargins& margins, int* laidOutPages = nullptr);
// The same for the price list's grid.
PrintOutcome RenderDocument(const PriceListGrid& grid, QPrinter& printer,
                            const PrintMargins& margins, int* laidOutPages = nullptr);

}  // namespace velmora
