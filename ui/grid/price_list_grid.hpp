// PriceListGrid: the price list's grid of cell texts with a fixed header row (row 0).
//
// Cells hold GBK texts (GbkText). Rows and columns are numbered from 0; row 0 stays in view when
// the grid scrolls and is drawn in header style. The operator cannot edit cells. The price list
// alone uses it; printing and export take the table the price list makes of it.
#pragma once

#include <QFont>
#include <QTableView>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/gbk_text.hpp"

#include "ui/table/text_table.hpp"

namespace velmora {

// How one cell is drawn: horizontal alignment, always vertically centred, and the character
// height of its font in pixels (0: the grid's default font).
struct GridCellFormat {
    CellAlignment alignment = CellAlignment::Left;
    bool wraps = false;
    std::int16_t fontHeight = 0;
};

class PriceListGrid : public QTableView {
    Q_OBJECT
  public:
    // The most rows a worksheet holds, so that an export never loses rows.
    static constexpr std::int32_t kMaxRows = 1048576;
    static constexpr int kDesignRowHeight = 40;
    static constexpr int kDesignColumnWidth = 100;
    static constexpr std::int32_t kDesignRows = 11;
    static constexpr std::int32_t kDesignColumns = 8;
    // The most columns a worksheet holds, and the most cells the grid holds in all (a full
    // height of the design's eight columns); a shape beyond either is refused.
    static constexpr std::int32_t kMaxColumns = 16384;
    static constexpr std::int64_t kMaxCells = std::int64_t{kMaxRows} * kDesignColumns;

    explicit PriceListGrid(QWidget* parent = nullptr);
    ~PriceListGrid() override;

    std::int32_t rowCount() const;
    // n <= 0, or n above kMaxRows (or beyond kMaxCells), is refused: the grid keeps its rows.
    void setRowCount(std::int32_t n);
    std::int32_t columnCount() const;
    // n <= 0, or n above kMaxColumns (or beyond kMaxCells), is refused.
    void setColumnCount(std::int32_t n);

    // Many changes in a row: between beginUpdate and endUpdate (nestable) the view is told of
    // nothing; endUpdate resets the view once. Outside, each operation updates the view.
    void beginUpdate();
    void endUpdate();

    void ResetGrid();
    void SetCellText(std::int32_t row, std::int32_t column, GbkView text);
    // A copy of the cell's text; outside the grid the empty text.
    GbkText GetCellText(std::int32_t row, std::int32_t column) const;
    void SetRangeAlignment(std::int32_t firstRow, std::int32_t firstColumn, std::int32_t lastRow,
                           std::int32_t lastColumn, CellAlignment alignment);
    void SetRangeFontHeight(std::int32_t firstRow, std::int32_t firstColumn, std::int32_t lastRow,
                            std::int32_t lastColumn, std::int32_t height);

    // For drawing, and for the table the price list makes of the grid.
    GridCellFormat cellFormat(std::int32_t row, std::int32_t column) const;
    int gridRowHeight(std::int32_t row) const;       // screen pixels, row 0 included
    int gridColumnWidth(std::int32_t column) const;  // screen pixels
    QFont cellFont(std::int32_t row, std::int32_t column) const;

    // Bytes the grid holds for its cells (texts and formats).
    std::size_t cellMemoryBytes() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
