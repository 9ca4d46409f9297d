// PLACEHOLDER grid: functional but unoptimised; the real grid replaces it.
#include "ui/price_list_grid.hpp"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <algorithm>
#include <vector>

#include "ui/gbk.hpp"

namespace velmora {

namespace {
// Holds the cells in two parallel row-major vectors. Stored row 0 is the header row, which the
// view gets through headerData, so view row n is stored row n + 1.
class GridModel : public QAbstractTableModel {
  public:
    std::int32_t rows = PriceListGrid::kDesignRows;
    std::int32_t columns = PriceListGrid::kDesignColumns;
    // The sizes here rely on rows and columns being declared above, since members are initialised
    // in declaration order.
    std::vector<std::string> texts =
        std::vector<std::string>(static_cast<std::size_t>(rows * columns));
    std::vector<GridCellFormat> formats =
        std::vector<GridCellFormat>(static_cast<std::size_t>(rows * columns));

    // Computes the index without a bounds check, so callers check first. With 10 columns, row 2,
    // column 3 is 2 * 10 + 3 = 23.
    std::size_t at(int r, int c) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(c);
    }
    // The header row is not counted: 11 stored rows give the view 10. A valid parent has no
    // children, as the table is flat.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows - 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : columns;
    }
    QVariant cell(int r, int c, int role) const {
        if (role == Qt::DisplayRole)
            return FromGbk(texts[at(r, c)]);
        if (role == Qt::TextAlignmentRole) {
            const auto a = formats[at(r, c)].alignment;
            // Code 2 centres and 3 aligns right; any other value falls to the left.
            Qt::Alignment h = a == 2 ? Qt::AlignHCenter : a == 3 ? Qt::AlignRight : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        // For any other role the empty QVariant makes the view use its own defaults.
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return cell(index.row() + 1, index.column(), role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= columns)
            return {};
        return cell(0, section, role);
    }
    // Keeps the cells that lie in both the old and the new shape; added cells start empty and cut
    // ones are lost.
    void resize(int r, int c) {
        beginResetModel();
        std::vector<std::string> t(static_cast<std::size_t>(r) * static_cast<std::size_t>(c));
        std::vector<GridCellFormat> f(t.size());
        for (int i = 0; i < std::min(r, rows); ++i)
            for (int j = 0; j < std::min(c, columns); ++j) {
                // The target index uses the new column count and at() still the old one, so rows
                // and columns may change only after the loop. Going from 4 to 6 columns, cell (1,
                // 2) moves from index 6 to 8.
                t[static_cast<std::size_t>(i) * static_cast<std::size_t>(c) +
                  static_cast<std::size_t>(j)] = std::move(texts[at(i, j)]);
                f[static_cast<std::size_t>(i) * static_cast<std::size_t>(c) +
                  static_cast<std::size_t>(j)] = formats[at(i, j)];
            }
        rows = r;
        columns = c;
        texts = std::move(t);
        formats = std::move(f);
        endResetModel();
    }
    // A full reset makes the view read everything again, header included.
    void changed() {
        beginResetModel();
        endResetModel();
    }
};
}  // namespace

struct PriceListGrid::Impl {
    GridModel model;
    GridPrintTitle title;
};

PriceListGrid::PriceListGrid(QWidget* parent) : QTableView(parent), impl_(new Impl) {
    setModel(&impl_->model);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kDesignRowHeight);
    horizontalHeader()->setDefaultSectionSize(kDesignColumnWidth);
    horizontalHeader()->setFixedHeight(kDesignRowHeight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}
PriceListGrid::~PriceListGrid() {
    // The base class destructor runs after this body, so the view lets go of the model before the
    // model is deleted with impl_.
    setModel(nullptr);
    delete impl_;
}
std::int32_t PriceListGrid::rowCount() const {
    return impl_->model.rows;
}
void PriceListGrid::setRowCount(std::int32_t n) {
    // A refused count leaves the old shape and contents in place; a caller can tell by comparing
    // rowCount() with what it asked for.
    if (n <= 0 || n > kMaxRows)
        return;
    impl_->model.resize(n, impl_->model.columns);
}
std::int32_t PriceListGrid::columnCount() const {
    return impl_->model.columns;
}
void PriceListGrid::setColumnCount(std::int32_t n) {
    if (n <= 0)
        return;
    impl_->model.resize(impl_->model.rows, n);
}
void PriceListGrid::ResetGrid() {
    auto& m = impl_->model;
    // Clears texts and formats, the header row's too, but keeps the row and column counts.
    std::fill(m.texts.begin(), m.texts.end(), std::string());
    std::fill(m.formats.begin(), m.formats.end(), GridCellFormat{});
    m.changed();
}
void PriceListGrid::SetCellText(std::int32_t row, std::int32_t column, std::string_view text) {
    auto& m = impl_->model;
    if (row < 0 || column < 0 || row >= m.rows || column >= m.columns)
        return;
    m.texts[m.at(row, column)] = std::string(text);
}
std::string PriceListGrid::GetCellText(std::int32_t row, std::int32_t column) const {
    auto& m = impl_->model;
    if (row < 0 || column < 0 || row >= m.rows || column >= m.columns)
        return {};
    return m.texts[m.at(row, column)];
}
void PriceListGrid::SetRangeAlignment(std::int32_t r0, std::int32_t c0, std::int32_t r1,
                                      std::int32_t c1, std::int32_t a) {
    auto& m = impl_->model;
    // A range that is reversed or starts outside the grid is ignored as a whole; one that only
    // ends outside is cut below.
    if (r0 < 0 || c0 < 0 || r1 < r0 || c1 < c0 || r0 >= m.rows || c0 >= m.columns)
        return;
    // The end row and column are inclusive. With 11 rows, an end row of 11 becomes 10, so passing
    // the row count itself still covers the last row.
    r1 = std::min(r1, m.rows - 1);
    c1 = std::min(c1, m.columns - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            m.formats[m.at(r, c)].alignment = static_cast<std::uint8_t>(a >= 1 && a <= 3 ? a : 1);
    // One reset after the loops covers the whole range.
    m.changed();
}
void PriceListGrid::SetRangeFontHeight(std::int32_t r0, std::int32_t c0, std::int32_t r1,
                                       std::int32_t c1, std::int32_t h) {
    auto& m = impl_->model;
    if (r0 < 0 || c0 < 0 || r1 < r0 || c1 < c0 || r0 >= m.rows || c0 >= m.columns)
        return;
    // Same inclusive, clamped ends as in SetRangeAlignment.
    r1 = std::min(r1, m.rows - 1);
    c1 = std::min(c1, m.columns - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            m.formats[m.at(r, c)].fontHeight = static_cast<std::int16_t>(h);
    m.changed();
}
GridCellFormat PriceListGrid::cellFormat(std::int32_t row, std::int32_t column) const {
    auto& m = impl_->model;
    if (row < 0 || column < 0 || row >= m.rows || column >= m.columns)
        return {};
    return m.formats[m.at(row, column)];
}
// The row is ignored because all rows, the header included, share the design height.
int PriceListGrid::gridRowHeight(std::int32_t) const {
    return kDesignRowHeight;
}
int PriceListGrid::gridColumnWidth(std::int32_t column) const {
    // Reads the view's present width, which can differ from the design width once a column has
    // been resized.
    return columnWidth(column);
}
QFont PriceListGrid::cellFont(std::int32_t row, std::int32_t column) const {
    QFont f = font();
    const auto h = cellFormat(row, column).fontHeight;
    // Only a positive height replaces the size; otherwise the cell keeps the grid's own font.
    if (h > 0)
        f.setPixelSize(h);
    return f;
}
void PriceListGrid::SetPrintTitle(std::string_view title, std::string_view face, int size,
                                  bool bold, int alignment) {
    auto& t = impl_->title;
    t.text = std::string(title);
    t.face = face.empty() ? std::string("\xBA\xDA\xCC\xE5") : std::string(face);
    // Unusable values are replaced, not refused: sizes 0 and 101 both become 20, and an alignment
    // outside 1 to 3 becomes 2.
    t.size = (size < 1 || size > 100) ? 20 : size;
    t.bold = bold;
    t.alignment = (alignment >= 1 && alignment <= 3) ? alignment : 2;
}
const GridPrintTitle& PriceListGrid::printTitle() const {
    // The reference points into impl_, so it shows later SetPrintTitle calls and ends with the
    // grid.
    return impl_->title;
}

}  // namespace velmora
