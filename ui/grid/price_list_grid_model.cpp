/*
 * Keeps the grid's cell texts and formats in flat row-by-row vectors and presents them to a table
 * view as a Qt model. A short text sits in the cell itself; a longer one sits in a shared string
 * table and the cell holds its slot number, so a cell that drops or replaces its text must also
 * settle the slot. The store knows nothing of the view: whoever changes it reports the change
 * through the model, with cellsChanged after a cell edit or beginShapeChange and endShapeChange
 * around a resize. Store row 0 goes out as the horizontal header, so view row r is store row r +
 * 1.
 */
#include "ui/grid/price_list_grid_model.hpp"

#include <QFont>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "ui/platform/gbk.hpp"

namespace velmora::grid_detail {

namespace {
// Both factors are widened first, so the product is not formed in 32-bit signed arithmetic.
std::size_t CellCount(std::int32_t rows, std::int32_t columns) {
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
}

// Grows exactly to `count`, so that a large grid does not carry spare capacity, and gives
// memory back when the grid shrinks to much less than it holds.
template <typename T>
void ResizeExactly(std::vector<T>& cells, std::size_t count) {
    if (count > cells.capacity())
        cells.reserve(count);
    cells.resize(count);
    // With capacity 10000, a count of 4000 gives memory back (5000 > 4000) but 5000 does not, so
    // small changes of size do not reallocate each time.
    if (cells.capacity() > 4096 && cells.capacity() / 2 > count)
        cells.shrink_to_fit();
}
}  // namespace

CellStore::CellStore(std::int32_t rows, std::int32_t columns)
    : rows_(rows),
      columns_(columns),
      texts_(CellCount(rows, columns)),
      styles_(CellCount(rows, columns)) {}

// Meaningful only while size is kLong; otherwise the same bytes hold characters.
std::uint32_t CellStore::longIndex(const Text& text) {
    std::uint32_t index = 0;
    std::memcpy(&index, text.bytes, sizeof index);
    return index;
}

void CellStore::releaseLong(Text& text) {
    if (text.size != Text::kLong)
        return;
    const std::uint32_t index = longIndex(text);
    // The swap frees the string's buffer but leaves its slot in place: erasing the slot would
    // shift the numbers other cells hold.
    std::string().swap(longTexts_[index]);
    freeLong_.push_back(index);
    text.size = 0;
}

void CellStore::releaseRows(std::int32_t fromRow) {
    // Each slot is either used by one cell or listed as free, so equal sizes mean no cell has a
    // long text and the scan can be skipped.
    if (longTexts_.size() == freeLong_.size())
        return;  // no long texts held
    for (std::size_t i = at(fromRow, 0); i < texts_.size(); ++i)
        releaseLong(texts_[i]);
}

void CellStore::resize(std::int32_t rows, std::int32_t columns) {
    if (columns == columns_) {
        // Must come before the vector shrinks, or the slots of the dropped cells would never
        // return to the free list.
        if (rows < rows_)
            releaseRows(rows);
        rows_ = rows;
        ResizeExactly(texts_, CellCount(rows, columns));
        ResizeExactly(styles_, CellCount(rows, columns));
        return;
    }
    // A new column count moves nearly every cell: going from 8 to 9 columns, cell (2, 3) moves
    // from index 19 to 21. Hence fresh vectors.
    std::vector<Text> texts(CellCount(rows, columns));
    std::vector<Style> styles(texts.size());
    const std::int32_t keepRows = std::min(rows, rows_);
    const std::int32_t keepColumns = std::min(columns, columns_);
    for (std::int32_t r = 0; r < rows_; ++r)
        for (std::int32_t c = 0; c < columns_; ++c) {
            Text& old = texts_[at(r, c)];
            if (r < keepRows && c < keepColumns) {
                const std::size_t to =
                    static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                    static_cast<std::size_t>(c);
                // Copies the slot number, not the string: the new cell takes over the slot, and
                // the old vector is later dropped without releasing it.
                texts[to] = old;
                styles[to] = styles_[at(r, c)];
            } else {
                releaseLong(old);
            }
        }
    // Set only after the loop, because at() has to find cells by the old shape until then.
    rows_ = rows;
    columns_ = columns;
    texts_ = std::move(texts);
    styles_ = std::move(styles);
}

// Zeroed cells are empty, left-aligned and in the default font. No cell refers to a slot
// afterwards, so both slot vectors can go at once; the shape stays as it is.
void CellStore::clear() {
    std::memset(static_cast<void*>(texts_.data()), 0, texts_.size() * sizeof(Text));
    std::memset(static_cast<void*>(styles_.data()), 0, styles_.size() * sizeof(Style));
    std::vector<std::string>().swap(longTexts_);
    std::vector<std::uint32_t>().swap(freeLong_);
}

GbkView CellStore::text(std::int32_t row, std::int32_t column) const {
    const Text& cell = texts_[at(row, column)];
    if (cell.size == Text::kLong)
        return GbkView(longTexts_[longIndex(cell)]);
    return GbkView(std::string_view(cell.bytes, cell.size));
}

void CellStore::setText(std::int32_t row, std::int32_t column, GbkView gbk) {
    const std::string_view text = gbk.bytes();
    Text& cell = texts_[at(row, column)];
    if (text.size() <= sizeof cell.bytes) {
        // Has to precede the copy, which overwrites the slot number kept in the same bytes.
        releaseLong(cell);
        std::memcpy(cell.bytes, text.data(), text.size());
        cell.size = static_cast<std::uint8_t>(text.size());
        return;
    }
    // A long text replacing a long one keeps its slot, so neither the cell nor the free list
    // changes.
    if (cell.size == Text::kLong) {
        longTexts_[longIndex(cell)].assign(text);
        return;
    }
    std::uint32_t index = 0;
    if (freeLong_.empty()) {
        index = static_cast<std::uint32_t>(longTexts_.size());
        longTexts_.emplace_back(text);
    } else {
        // Freed slots are used again before the table grows, so repeated edits do not lengthen it.
        index = freeLong_.back();
        freeLong_.pop_back();
        longTexts_[index].assign(text);
    }
    std::memcpy(cell.bytes, &index, sizeof index);
    cell.size = Text::kLong;
}

GridCellFormat CellStore::format(std::int32_t row, std::int32_t column) const {
    const Style& style = styles_[at(row, column)];
    GridCellFormat format;
    // clear() writes zero bytes over the styles, so Left must stay the enumerator with value 0.
    static_assert(static_cast<std::uint8_t>(CellAlignment::Left) == 0, "a cleared cell is left");
    format.alignment = static_cast<CellAlignment>(style.alignment);
    format.wraps = style.wraps != 0;
    format.fontHeight = style.fontHeight;
    return format;
}

void CellStore::setAlignment(const CellRange& range, CellAlignment alignment) {
    const auto code = static_cast<std::uint8_t>(alignment);
    for (std::int32_t r = range.firstRow; r <= range.lastRow; ++r)
        for (std::int32_t c = range.firstColumn; c <= range.lastColumn; ++c)
            styles_[at(r, c)].alignment = code;
}

void CellStore::setFontHeight(const CellRange& range, std::int16_t height) {
    for (std::int32_t r = range.firstRow; r <= range.lastRow; ++r)
        for (std::int32_t c = range.firstColumn; c <= range.lastColumn; ++c)
            styles_[at(r, c)].fontHeight = height;
}

std::size_t CellStore::memoryBytes() const {
    // Counts capacity rather than size, since spare room is memory held too.
    std::size_t bytes = texts_.capacity() * sizeof(Text) + styles_.capacity() * sizeof(Style) +
                        longTexts_.capacity() * sizeof(std::string) +
                        freeLong_.capacity() * sizeof(std::uint32_t);
    // Strings of capacity 15 or less are taken to lie inside the string object, already counted
    // above; one of capacity 40 adds 41 with its terminator.
    for (const std::string& text : longTexts_)
        if (text.capacity() > 15)
            bytes += text.capacity() + 1;
    return bytes;
}

GridModel::GridModel(CellStore& store, const QWidget& view) : store_(store), view_(view) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gives 0. A store of 11 rows shows 10, row 0
    // being the header.
    return parent.isValid() ? 0 : store_.rows() - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : store_.columns();
}

// Takes store rows, which lets data() and headerData() share one lookup and gives the header the
// same formats as other cells.
QVariant GridModel::cell(std::int32_t row, std::int32_t column, int role) const {
    if (!store_.contains(row, column))
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return FromGbk(store_.text(row, column));
        case Qt::TextAlignmentRole:
            // As a whole number: Qt 5's views read the role with toInt(), which gives 0 for a
            // Qt::Alignment value; Qt 6's read both.
            return static_cast<int>(HorizontalAlignment(store_.format(row, column).alignment) |
                                    Qt::AlignVCenter);
        case Qt::FontRole: {
            const std::int16_t height = store_.format(row, column).fontHeight;
            // An empty value leaves the view to draw with its own font.
            if (height <= 0)
                return {};
            QFont font = view_.font();
            font.setPixelSize(height);
            return font;
        }
        default:
            return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    return cell(index.row() + 1, index.column(), role);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    return cell(0, section, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without Qt::ItemIsEditable, so the view offers no editor for a cell.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void GridModel::beginBatch() {
    // Only the outermost batch opens the reset: two nested batches take the depth through 1, 2, 1,
    // 0 and reset the view once.
    if (batchDepth_++ == 0)
        beginResetModel();
}

void GridModel::endBatch() {
    // An endBatch without a matching beginBatch is ignored, so the depth never goes below zero.
    if (batchDepth_ > 0 && --batchDepth_ == 0)
        endResetModel();
}

// The store may change its shape only between this and endShapeChange. Inside a batch the reset is
// already open, so neither call signals anything.
void GridModel::beginShapeChange() {
    if (!inBatch())
        beginResetModel();
}

void GridModel::endShapeChange() {
    if (!inBatch())
        endResetModel();
}

void GridModel::cellsChanged(const CellRange& range) {
    // The reset that ends the batch makes the view read everything again.
    if (inBatch())
        return;
    if (range.firstRow == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, range.firstColumn, range.lastColumn);
    // Rows 0 to 3 signal the header and view rows 0 to 2; row 0 alone gives first = 1 above
    // lastRow = 0, so only the header is signalled.
    const std::int32_t first = std::max(range.firstRow, 1);
    if (range.lastRow >= first)
        Q_EMIT dataChanged(index(first - 1, range.firstColumn),
                           index(range.lastRow - 1, range.lastColumn));
}

}  // namespace velmora::grid_detail
