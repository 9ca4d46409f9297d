// The printed pages of a table of texts: layout and painting, shared by the print preview, the
// printer and the tests.
//
// A page, from the top: the title band (the table's title), the table (its header row, then as
// many rows as fit), and the footer band ("第 n 页 / 共 m 页" at the right, the date in the
// centre). The table keeps its screen sizes, scaled to the paper; it is shrunk to the width
// between the side margins when it is wider than that.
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
#include "ui/table/text_table.hpp"

class QPainter;
class QWidget;

namespace velmora {

class PageRenderer final : public PageLayout {
  public:
    // Lays the pages of `table` out on a paper of `paperMm` (the painter's origin at its top
    // left corner). The table (and whatever its cells read) must outlive the renderer.
    PageRenderer(const TextTable& table, const PrintMargins& margins, QSizeF paperMm,
                 QDate date = QDate::currentDate());

    int pageCount() const override { return static_cast<int>(pageFirstRow_.size()); }
    // Data rows on page `page` (0-based): first to last, both included; first > last when the
    // page holds the header row only.
    std::int32_t firstRow(int page) const;
    std::int32_t lastRow(int page) const;
    // Millimetres of paper per screen pixel of the table.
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

    const TextTable& table_;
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

// A table of texts as a document, printed from `window`: its title band, rows page after page,
// the footer. The table must outlive the document.
class TableDocument final : public PrintDocument {
  public:
    TableDocument(const TextTable& table, QWidget* window) : table_(table), window_(window) {}
    std::unique_ptr<PageLayout> layOut(const PrintMargins& margins, QSizeF paperMm) const override;
    QWidget* window() const override { return window_; }
    const TextTable& table() const { return table_; }

  private:
    const TextTable& table_;
    QWidget* window_;
};

}  // namespace velmora
