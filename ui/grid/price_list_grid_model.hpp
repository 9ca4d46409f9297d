// The price list grid's cells and the Qt model that shows them.
//
// CellStore keeps 20 bytes per cell: 16 bytes of text (up to 15 bytes inline, longer texts
// in a side table) and 4 bytes of format. All-zero bytes are an empty cell in the default
// format, so clearing and growing are plain fills.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <vector>

#include "core/gbk_text.hpp"
#include "ui/grid/price_list_grid.hpp"

namespace velmora::grid_detail {

// A rectangle of cells, already clamped to the grid.
struct CellRange {
    std::int32_t firstRow;
    std::int32_t firstColumn;
    std::int32_t lastRow;
    std::int32_t lastColumn;
};

class CellStore {
  public:
    CellStore(std::int32_t rows, std::int32_t columns);

    std::int32_t rows() const { return rows_; }
    std::int32_t columns() const { return columns_; }
    bool contains(std::int32_t row, std::int32_t column) const {
        return row >= 0 && column >= 0 && row < rows_ && column < columns_;
    }

    // Keeps the cells that stay inside the new shape; new cells are empty, default format.
    void resize(std::int32_t rows, std::int32_t columns);
    // Every cell empty and in the default format.
    void clear();

    // Row and column must lie inside the grid.
    GbkView text(std::int32_t row, std::int32_t column) const;
    void setText(std::int32_t row, std::int32_t column, GbkView text);
    GridCellFormat format(std::int32_t row, std::int32_t column) const;
    void setAlignment(const CellRange& range, CellAlignment alignment);
    void setFontHeight(const CellRange& range, std::int16_t height);

    // Bytes held for the cells (both arrays and the long texts), for measuring.
    std::size_t memoryBytes() const;

  private:
    struct Text {
        static constexpr std::uint8_t kLong = 0xFF;
        char bytes[15];
        std::uint8_t size;  // 0..15 inline; kLong: bytes begin with the side-table index
    };
    struct Style {
        std::uint8_t alignment;  // a CellAlignment; 0 (a cleared cell) is left
        std::uint8_t wraps;
        std::int16_t fontHeight;  // 0: the grid's default font
    };
    static_assert(sizeof(Text) == 16 && sizeof(Style) == 4);

    std::size_t at(std::int32_t row, std::int32_t column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }
    static std::uint32_t longIndex(const Text& text);
    void releaseLong(Text& text);
    void releaseRows(std::int32_t fromRow);

    std::int32_t rows_;
    std::int32_t columns_;
    std::vector<Text> texts_;
    std::vector<Style> styles_;
    std::vector<std::string> longTexts_;
    std::vector<std::uint32_t> freeLong_;
};

// Shows rows 1.. of the store as the model's rows 0..; row 0 is the horizontal header.
// Outside a batch each change is signalled as it happens; inside one the model is in a reset
// that ends with the batch, so a build of many cells costs one reset.
class GridModel final : public QAbstractTableModel {
  public:
    GridModel(CellStore& store, const QWidget& view);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void beginBatch();
    void endBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    // Around a change of the number of rows or columns.
    void beginShapeChange();
    void endShapeChange();
    // After texts or formats of a rectangle (store coordinates) changed.
    void cellsChanged(const CellRange& range);

  private:
    QVariant cell(std::int32_t row, std::int32_t column, int role) const;

    CellStore& store_;
    const QWidget& view_;
    int batchDepth_ = 0;
};

}  // namespace velmora::grid_detail
