// PriceListGrid: a QTableView over its own cell store. Row 0 is drawn by the horizontal
// header, so it stays in view and looks like a header; rows 1.. are the view's rows.
#include "ui/grid/price_list_grid.hpp"

#include <QFrame>
#include <QHeaderView>
#include <algorithm>

#include "ui/grid/price_list_grid_model.hpp"

namespace velmora {

using grid_detail::CellRange;
using grid_detail::CellStore;
using grid_detail::GridModel;

struct PriceListGrid::Impl {
    explicit Impl(const QWidget& view) : store(kDesignRows, kDesignColumns), model(store, view) {}
    CellStore store;
    GridModel model;
};

namespace {
bool ShapeFits(std::int32_t rows, std::int32_t columns) {
    return std::int64_t{rows} * columns <= PriceListGrid::kMaxCells;
}

// The rectangle an operation on ranges acts on, or false when it acts on none: any bound
// negative, a last bound before its first, or a first bound outside the grid. Last bounds
// beyond the grid are taken as its last row or column.
bool ClampRange(const CellStore& store, std::int32_t firstRow, std::int32_t firstColumn,
                std::int32_t lastRow, std::int32_t lastColumn, CellRange* range) {
    if (firstRow < 0 || firstColumn < 0 || lastRow < 0 || lastColumn < 0)
        return false;
    if (lastRow < firstRow || lastColumn < firstColumn)
        return false;
    if (firstRow >= store.rows() || firstColumn >= store.columns())
        return false;
    *range = CellRange{firstRow, firstColumn, std::min(lastRow, store.rows() - 1),
                       std::min(lastColumn, store.columns() - 1)};
    return true;
}
}  // namespace

PriceListGrid::PriceListGrid(QWidget* parent)
    : QTableView(parent), impl_(std::make_unique<Impl>(*this)) {
    setModel(&impl_->model);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kDesignRowHeight);

    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultSectionSize(kDesignColumnWidth);
    header->setFixedHeight(kDesignRowHeight);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
}

PriceListGrid::~PriceListGrid() {
    setModel(nullptr);
}

std::int32_t PriceListGrid::rowCount() const {
    return impl_->store.rows();
}

void PriceListGrid::setRowCount(std::int32_t n) {
    CellStore& store = impl_->store;
    if (n <= 0 || n > kMaxRows || !ShapeFits(n, store.columns()) || n == store.rows())
        return;
    impl_->model.beginShapeChange();
    store.resize(n, store.columns());
    impl_->model.endShapeChange();
}

std::int32_t PriceListGrid::columnCount() const {
    return impl_->store.columns();
}

void PriceListGrid::setColumnCount(std::int32_t n) {
    CellStore& store = impl_->store;
    if (n <= 0 || n > kMaxColumns || !ShapeFits(store.rows(), n) || n == store.columns())
        return;
    impl_->model.beginShapeChange();
    store.resize(store.rows(), n);
    impl_->model.endShapeChange();
}

void PriceListGrid::beginUpdate() {
    impl_->model.beginBatch();
}

void PriceListGrid::endUpdate() {
    impl_->model.endBatch();
}

void PriceListGrid::ResetGrid() {
    CellStore& store = impl_->store;
    store.clear();

    // The design settings: row 0 fixed (it is the header), no fixed columns, the design row
    // height and column width for every row and column.
    verticalHeader()->setDefaultSectionSize(kDesignRowHeight);
    QHeaderView* header = horizontalHeader();
    header->setDefaultSectionSize(kDesignColumnWidth);
    header->setFixedHeight(kDesignRowHeight);
    for (int column = 0; column < header->count(); ++column)
        if (header->sectionSize(column) != kDesignColumnWidth)
            header->resizeSection(column, kDesignColumnWidth);

    impl_->model.cellsChanged(CellRange{0, 0, store.rows() - 1, store.columns() - 1});
}

void PriceListGrid::SetCellText(std::int32_t row, std::int32_t column, GbkView text) {
    CellStore& store = impl_->store;
    if (!store.contains(row, column))
        return;
    store.setText(row, column, text);
    impl_->model.cellsChanged(CellRange{row, column, row, column});
}

GbkText PriceListGrid::GetCellText(std::int32_t row, std::int32_t column) const {
    const CellStore& store = impl_->store;
    if (!store.contains(row, column))
        return {};
    return GbkText(store.text(row, column));
}

void PriceListGrid::SetRangeAlignment(std::int32_t firstRow, std::int32_t firstColumn,
                                      std::int32_t lastRow, std::int32_t lastColumn,
                                      CellAlignment alignment) {
    CellRange range{};
    if (!ClampRange(impl_->store, firstRow, firstColumn, lastRow, lastColumn, &range))
        return;
    impl_->store.setAlignment(range, alignment);
    impl_->model.cellsChanged(range);
    viewport()->update();
}

void PriceListGrid::SetRangeFontHeight(std::int32_t firstRow, std::int32_t firstColumn,
                                       std::int32_t lastRow, std::int32_t lastColumn,
                                       std::int32_t height) {
    CellRange range{};
    if (!ClampRange(impl_->store, firstRow, firstColumn, lastRow, lastColumn, &range))
        return;
    // A height of 0 or less gives the cells the grid's default font back.
    const auto value = static_cast<std::int16_t>(std::clamp(height, 0, 32767));
    impl_->store.setFontHeight(range, value);
    impl_->model.cellsChanged(range);
    viewport()->update();
}

GridCellFormat PriceListGrid::cellFormat(std::int32_t row, std::int32_t column) const {
    const CellStore& store = impl_->store;
    if (!store.contains(row, column))
        return {};
    return store.format(row, column);
}

int PriceListGrid::gridRowHeight(std::int32_t) const {
    // Rows cannot be resized: every row, row 0 included, has the design height.
    return kDesignRowHeight;
}

int PriceListGrid::gridColumnWidth(std::int32_t column) const {
    return horizontalHeader()->sectionSize(column);
}

QFont PriceListGrid::cellFont(std::int32_t row, std::int32_t column) const {
    QFont cellFont = font();
    const std::int16_t height = cellFormat(row, column).fontHeight;
    if (height > 0)
        cellFont.setPixelSize(height);
    return cellFont;
}

std::size_t PriceListGrid::cellMemoryBytes() const {
    return impl_->store.memoryBytes();
}

}  // namespace velmora
