// PriceListGrid: its operations' rules, its storage and what its view shows.
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <climits>
#include <memory>

#include "tests/core/gbk_literal.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"

// Drives a price grid through its public calls and compares the results with the cell store, the
// Qt model behind the view and the view's own headers. Each test function, and each row of its
// data table, gets a newly built grid from init(), so tests share no state and may rely on the
// starting shape of 11 rows by 8 columns. Grid row 0 is shown as the horizontal header, so grid
// row r is model row r - 1, and many checks depend on that shift. The _data functions give the
// input and the expected outcome for the function of the same name. The metatype declaration here
// lets alignments travel through those tables as QVariants.
Q_DECLARE_METATYPE(velmora::CellAlignment)

using namespace velmora;

namespace {
// A text longer than a cell keeps inline: 18 GBK bytes, 价格(元/市斤)价格 .
const std::string kLongText = "\xBC\xDB\xB8\xF1(\xD4\xAA/\xCA\xD0\xBD\xEF)\xBC\xDB\xB8\xF1";
}  // namespace

class PriceListGridTest : public QObject {
    Q_OBJECT
  private:
    // Must outlive grid_, because cleanup() destroys the grid first and then asks the guard what
    // it saw.
    std::unique_ptr<test::ModalGuard> guard_;
    std::unique_ptr<PriceListGrid> grid_;

    // Passes when the cells inside the rectangle have the changed format and those outside keep
    // the default. Both corners are inclusive. One attribute is checked per call: alignment (Right
    // against Left) or font height (17 against 0), matching what rangeClamping() sets. A failing
    // QVERIFY2 returns from this helper only, so the caller carries on, though the test is already
    // marked as failed.
    void expectOnlyInRange(int r0, int c0, int r1, int c1, bool alignment) {
        for (int r = 0; r < grid_->rowCount(); ++r)
            for (int c = 0; c < grid_->columnCount(); ++c) {
                // With the corners -1, -1, -2, -2 no row can be both >= -1 and <= -2, so nothing
                // is inside and the whole grid must still have its defaults.
                const bool inside = r >= r0 && r <= r1 && c >= c0 && c <= c1;
                const GridCellFormat format = grid_->cellFormat(r, c);
                if (alignment) {
                    QVERIFY2(
                        format.alignment == (inside ? CellAlignment::Right : CellAlignment::Left),
                        qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
                } else {
                    QVERIFY2(format.fontHeight == (inside ? 17 : 0),
                             qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
                }
            }
    }

  private Q_SLOTS:
    void init() {
        guard_ = std::make_unique<test::ModalGuard>();
        grid_ = std::make_unique<PriceListGrid>();
        // A fixed size keeps the scrolling test predictable: with a 40-pixel header and 40-pixel
        // rows, about ten data rows fit in 468 pixels.
        grid_->resize(821, 468);
    }
    void cleanup() {
        // The grid goes while the guard still exists, so a dialog noticed during its destruction
        // is part of the check that follows.
        grid_.reset();
        QVERIFY2(guard_->unexpected().isEmpty(), qPrintable(guard_->unexpected().join('\n')));
        guard_.reset();
    }

    void designSettings() {
        QCOMPARE(grid_->rowCount(), 11);
        QCOMPARE(grid_->columnCount(), 8);
        QCOMPARE(grid_->model()->rowCount(), 10);  // row 0 is the header
        QCOMPARE(grid_->model()->columnCount(), 8);
        QCOMPARE(grid_->gridRowHeight(0), 40);
        QCOMPARE(grid_->gridRowHeight(5), 40);
        // Vertical header section 3 is model row 3, which is grid row 4, since the header row has
        // no section here.
        QCOMPARE(grid_->verticalHeader()->sectionSize(3), 40);
        QCOMPARE(grid_->horizontalHeader()->height(), 40);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(grid_->gridColumnWidth(c), 100);
        QVERIFY(grid_->showGrid());
        QCOMPARE(grid_->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!(grid_->model()->flags(grid_->model()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(grid_->verticalHeader()->isHidden());
        QVERIFY(!grid_->horizontalHeader()->isHidden());
        QCOMPARE(grid_->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        QCOMPARE(grid_->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        // With this off, Tab moves the focus on to the next widget instead of stepping from cell
        // to cell.
        QVERIFY(!grid_->tabKeyNavigation());
    }

    // The second column is the row count after the write. A refused value leaves the 11 starting
    // rows as they were; it is not cut down to the nearest permitted count.
    void rowCountWrites_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("rows");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("twenty") << 20 << 20;
        QTest::newRow("same") << 11 << 11;
        QTest::newRow("zero refused") << 0 << 11;
        QTest::newRow("negative refused") << -5 << 11;
        QTest::newRow("wrapped total refused") << INT_MIN << 11;
        // QTest requires a streamed value to have the type its column was declared with, hence the
        // explicit int.
        QTest::newRow("cap") << int{PriceListGrid::kMaxRows} << int{PriceListGrid::kMaxRows};
        QTest::newRow("past cap refused") << PriceListGrid::kMaxRows + 1 << 11;
        QTest::newRow("largest refused") << INT_MAX << 11;
    }
    void rowCountWrites() {
        QFETCH(int, n);
        QFETCH(int, rows);
        // Markers in the first and last cells show what survives: the header text must outlast any
        // accepted count, while the text in row 10 survives only if at least 11 rows remain.
        grid_->SetCellText(0, 0, "head"_gbk);
        grid_->SetCellText(10, 7, "last"_gbk);
        grid_->setRowCount(n);
        QCOMPARE(grid_->rowCount(), rows);
        QCOMPARE(grid_->model()->rowCount(), rows - 1);
        QCOMPARE(grid_->GetCellText(0, 0).bytes(), std::string("head"));
        // With one row left, row 10 is outside the grid and reads as an empty text.
        QCOMPARE(grid_->GetCellText(10, 7).bytes(), std::string(rows >= 11 ? "last" : ""));
        // Looks at the start of the last row. For 20 rows that is the new row 19, which must be
        // empty; for 1 row it is row 0 itself, so "head" is expected.
        QCOMPARE(grid_->GetCellText(rows - 1, 0).bytes(), std::string(rows == 1 ? "head" : ""));
    }

    void shrinkingDropsCellsAndGrowingAddsEmptyOnes() {
        grid_->SetCellText(2, 2, "keep"_gbk);
        grid_->SetCellText(5, 3, GbkView(kLongText));
        // Formats the whole of row 5, so that regrowing the grid would reveal a format left behind
        // as well as a text.
        grid_->SetRangeAlignment(5, 0, 5, 7, CellAlignment::Right);
        grid_->setRowCount(3);
        grid_->setRowCount(11);
        QCOMPARE(grid_->GetCellText(2, 2).bytes(), std::string("keep"));
        QCOMPARE(grid_->GetCellText(5, 3).bytes(), std::string());
        QCOMPARE(grid_->cellFormat(5, 3).alignment, CellAlignment::Left);
        grid_->setColumnCount(3);
        grid_->setColumnCount(8);
        QCOMPARE(grid_->GetCellText(2, 2).bytes(), std::string("keep"));
        grid_->SetCellText(2, 5, GbkView(kLongText));
        // Only columns 6 and 7 are dropped. Column 5 becomes the last one, so its long text must
        // come through the change of row width intact.
        grid_->setColumnCount(6);
        QCOMPARE(grid_->GetCellText(2, 5).bytes(), kLongText);
        QCOMPARE(grid_->GetCellText(2, 2).bytes(), std::string("keep"));
    }

    void columnCountWrites_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("columns");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("twelve") << 12 << 12;
        QTest::newRow("zero refused") << 0 << 8;
        QTest::newRow("negative refused") << -1 << 8;
        QTest::newRow("worksheet width") << 16384 << 16384;
        QTest::newRow("past worksheet width refused") << 16385 << 8;
    }
    void columnCountWrites() {
        QFETCH(int, n);
        QFETCH(int, columns);
        grid_->setColumnCount(n);
        QCOMPARE(grid_->columnCount(), columns);
        QCOMPARE(grid_->model()->columnCount(), columns);
        // The last column is the one most recently added when the grid grows, and it must have the
        // default width too.
        QCOMPARE(grid_->gridColumnWidth(columns - 1), 100);
    }

    // The limit applies to rows times columns as well as to each count alone. The maximum row
    // count is accepted with 8 columns but refuses a ninth. In the other direction, 11 x 16384 =
    // 180224 cells are accepted, while 1000 x 16384 = 16384000 are not, although 1000 rows are
    // fine at 8 columns.
    void shapeBeyondTheCellCapIsRefused() {
        grid_->setRowCount(PriceListGrid::kMaxRows);
        grid_->setColumnCount(9);
        QCOMPARE(grid_->columnCount(), 8);
        // The rows must come down first, or the wide column count below would be refused and the
        // last check would prove nothing.
        grid_->setRowCount(11);
        grid_->setColumnCount(16384);
        grid_->setRowCount(1000);
        QCOMPARE(grid_->rowCount(), 11);
    }

    void cellTextsOutsideTheGrid_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("row -1") << -1 << 0;
        QTest::newRow("column -1") << 0 << -1;
        QTest::newRow("row past end") << 11 << 0;
        QTest::newRow("column past end") << 0 << 8;
        QTest::newRow("far away") << INT_MAX << INT_MAX;
    }
    // Writing outside the grid is ignored and reading there gives an empty text; neither makes the
    // grid larger.
    void cellTextsOutsideTheGrid() {
        QFETCH(int, row);
        QFETCH(int, column);
        grid_->SetCellText(row, column, "x"_gbk);
        QCOMPARE(grid_->GetCellText(row, column).bytes(), std::string());
        QCOMPARE(grid_->rowCount(), 11);
        // Searches the whole grid for a stray write. Counting cells row by row, column 8 of row 0
        // would be number 0 * 8 + 8 = 8, the same as row 1, column 0, so checking the row and
        // column separately matters.
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 8; ++c)
                QCOMPARE(grid_->GetCellText(r, c).bytes(), std::string());
    }

    // Takes cells across the boundary between short and long texts in both directions. Fifteen
    // bytes counts as short and sixteen as long, so the first two cells lie on either side of it.
    void cellTextsOfEveryLength() {
        const std::string fifteen(15, '7');
        const std::string sixteen(16, '8');
        grid_->SetCellText(1, 0, GbkView(fifteen));
        grid_->SetCellText(1, 1, GbkView(sixteen));
        grid_->SetCellText(1, 2, GbkView(kLongText));
        QCOMPARE(grid_->GetCellText(1, 0).bytes(), fifteen);
        QCOMPARE(grid_->GetCellText(1, 1).bytes(), sixteen);
        QCOMPARE(grid_->GetCellText(1, 2).bytes(), kLongText);
        grid_->SetCellText(1, 1, "short"_gbk);  // long to short, then short to long again
        grid_->SetCellText(1, 0, GbkText(kLongText + "!"));
        // An empty text replaces a long one, which must release its storage just as a short text
        // does.
        grid_->SetCellText(1, 2, ""_gbk);
        QCOMPARE(grid_->GetCellText(1, 1).bytes(), std::string("short"));
        QCOMPARE(grid_->GetCellText(1, 0).bytes(), kLongText + "!");
        QCOMPARE(grid_->GetCellText(1, 2).bytes(), std::string());
        grid_->SetCellText(3, 3, GbkView(sixteen));  // takes the slot given back
        QCOMPARE(grid_->GetCellText(3, 3).bytes(), sixteen);
        // Read again after the reuse: if the new text had been given storage still in use, this
        // one would have changed.
        QCOMPARE(grid_->GetCellText(1, 0).bytes(), kLongText + "!");
    }

    // The format is set before the text, so a write that replaced the whole cell instead of its
    // text alone would fail here.
    void setCellTextKeepsTheFormat() {
        grid_->SetRangeAlignment(2, 2, 2, 2, CellAlignment::Right);
        grid_->SetRangeFontHeight(2, 2, 2, 2, 17);
        grid_->SetCellText(2, 2, "1.1750"_gbk);
        QCOMPARE(grid_->cellFormat(2, 2).alignment, CellAlignment::Right);
        QCOMPARE(grid_->cellFormat(2, 2).fontHeight, std::int16_t{17});
    }

    // Last bounds beyond the grid are cut to its edge, so {2, 3, 1000, INT_MAX} becomes {2, 3, 10,
    // 7}. First bounds are never moved: a start outside the grid, a negative bound or a last bound
    // before the first changes nothing. Cutting a first row of 11 back to 10 would wrongly format
    // the last row.
    void rangeClamping_data() {
        QTest::addColumn<QList<int>>("bounds");    // first row, first column, last row, last column
        QTest::addColumn<QList<int>>("expected");  // the rectangle changed; empty: none
        using L = QList<int>;
        QTest::newRow("whole grid") << L{0, 0, 10, 7} << L{0, 0, 10, 7};
        QTest::newRow("last bounds past the end") << L{0, 0, 11, 8} << L{0, 0, 10, 7};
        QTest::newRow("far last bounds") << L{2, 3, 1000, INT_MAX} << L{2, 3, 10, 7};
        QTest::newRow("one cell") << L{4, 4, 4, 4} << L{4, 4, 4, 4};
        QTest::newRow("last cell") << L{10, 7, 10, 7} << L{10, 7, 10, 7};
        QTest::newRow("first row negative") << L{-1, 0, 5, 5} << L{};
        QTest::newRow("first column negative") << L{0, -1, 5, 5} << L{};
        QTest::newRow("last row negative") << L{0, 0, -1, 5} << L{};
        QTest::newRow("last column negative") << L{0, 0, 5, -3} << L{};
        QTest::newRow("wrapped last row") << L{1, 0, INT_MIN, 8} << L{};
        QTest::newRow("last row before first") << L{5, 0, 4, 7} << L{};
        QTest::newRow("last column before first") << L{0, 5, 10, 4} << L{};
        QTest::newRow("first row outside") << L{11, 0, 12, 7} << L{};
        QTest::newRow("first column outside") << L{0, 8, 10, 9} << L{};
    }
    void rangeClamping() {
        QFETCH(QList<int>, bounds);
        QFETCH(QList<int>, expected);
        if (expected.isEmpty())
            expected = {-1, -1, -2, -2};  // an empty rectangle
        grid_->SetRangeAlignment(bounds[0], bounds[1], bounds[2], bounds[3], CellAlignment::Right);
        expectOnlyInRange(expected[0], expected[1], expected[2], expected[3], true);
        // The height goes through a separate call, so the same bounds are tried again to hold both
        // range operations to the same rules.
        grid_->SetRangeFontHeight(bounds[0], bounds[1], bounds[2], bounds[3], 17);
        expectOnlyInRange(expected[0], expected[1], expected[2], expected[3], false);
    }

    void alignmentValues_data() {
        QTest::addColumn<CellAlignment>("alignment");
        QTest::addColumn<int>("qt");
        QTest::newRow("left") << CellAlignment::Left << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("centred") << CellAlignment::Centred
                                 << int(Qt::AlignHCenter | Qt::AlignVCenter);
        QTest::newRow("right") << CellAlignment::Right << int(Qt::AlignRight | Qt::AlignVCenter);
    }
    void alignmentValues() {
        QFETCH(CellAlignment, alignment);
        QFETCH(int, qt);
        // Starts from Right because Left is the default; otherwise the "left" case would pass even
        // if the call did nothing.
        grid_->SetRangeAlignment(0, 0, 10, 7, CellAlignment::Right);
        grid_->SetRangeAlignment(0, 0, 10, 7, alignment);
        QCOMPARE(grid_->cellFormat(4, 5).alignment, alignment);
        QVERIFY(!grid_->cellFormat(4, 5).wraps);
        QAbstractItemModel* model = grid_->model();
        // Model row 3 is grid row 4, the cell whose stored alignment was compared above.
        const QVariant cell = model->data(model->index(3, 5), Qt::TextAlignmentRole);
        const QVariant header = model->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole);
        QCOMPARE(cell.toInt(), qt);
        QCOMPARE(header.toInt(), qt);
        // A whole number, as Qt 5's item delegate reads it (a Qt::Alignment reads as 0 there).
        QCOMPARE(cell.userType(), static_cast<int>(QMetaType::Int));
        QCOMPARE(header.userType(), static_cast<int>(QMetaType::Int));
    }

    void fontHeights() {
        const QFont base = grid_->font();
        // The bounds start below the header and run past the end, so rows 1 to 10 and columns 0 to
        // 7 are changed.
        grid_->SetRangeFontHeight(1, 0, 12, 8, 20);
        QCOMPARE(grid_->cellFont(1, 0).pixelSize(), 20);
        QCOMPARE(grid_->cellFont(1, 0).family(), base.family());
        QCOMPARE(grid_->cellFont(1, 0).weight(), base.weight());
        QCOMPARE(grid_->cellFont(0, 0), base);  // the header row keeps the default font
        QAbstractItemModel* model = grid_->model();
        // Model row 0 is grid row 1, so the view is given the 20-pixel font. The header row has no
        // height of its own, and its invalid QVariant below leaves the choice of font to the
        // header view.
        QCOMPARE(model->data(model->index(0, 0), Qt::FontRole).value<QFont>().pixelSize(), 20);
        QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::FontRole).isValid());
        grid_->SetRangeFontHeight(1, 0, 1, 0, 0);  // no height: the default font again
        QCOMPARE(grid_->cellFont(1, 0), base);
    }

    // A reset clears texts, formats and dragged column widths but keeps the current row and column
    // counts; it does not return to 11 by 8.
    void resetGridRestoresTheDesign() {
        grid_->setRowCount(30);
        grid_->setColumnCount(5);
        grid_->SetCellText(0, 1, "head"_gbk);
        grid_->SetCellText(29, 4, GbkView(kLongText));
        grid_->SetRangeAlignment(0, 0, 29, 4, CellAlignment::Centred);
        grid_->SetRangeFontHeight(1, 0, 29, 4, 20);
        grid_->horizontalHeader()->resizeSection(2, 260);  // what dragging a border does
        // One column is made wider and another narrower, so the reset has to correct widths in
        // both directions.
        grid_->horizontalHeader()->resizeSection(4, 7);
        // Confirms that the drag took effect, so the later comparison with 100 tests the reset.
        QCOMPARE(grid_->gridColumnWidth(2), 260);

        grid_->ResetGrid();
        QCOMPARE(grid_->rowCount(), 30);
        QCOMPARE(grid_->columnCount(), 5);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 5; ++c) {
                QCOMPARE(grid_->GetCellText(r, c).bytes(), std::string());
                QCOMPARE(grid_->cellFormat(r, c).alignment, CellAlignment::Left);
                QCOMPARE(grid_->cellFormat(r, c).fontHeight, std::int16_t{0});
            }
        for (int c = 0; c < 5; ++c)
            QCOMPARE(grid_->gridColumnWidth(c), 100);
        QCOMPARE(grid_->horizontalHeader()->height(), 40);
        QCOMPARE(grid_->verticalHeader()->defaultSectionSize(), 40);
    }

    void theViewShowsRowZeroAsItsHeader() {
        grid_->SetCellText(0, 0, "\xCB\xAE\xA1\xA1\xB7\xD6"_gbk);  // 水　分
        grid_->SetCellText(1, 0, "14.0"_gbk);
        grid_->SetCellText(10, 7, "0.6463"_gbk);
        QAbstractItemModel* model = grid_->model();
        // The stored GBK bytes must reach the view as Unicode, including the full-width space
        // between the two characters.
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("水　分"));
        QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("14.0"));
        // The last grid row, 10, is model row 9.
        QCOMPARE(model->data(model->index(9, 7)).toString(), QStringLiteral("0.6463"));
        QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());

        // Scrolled to the end, the header row is still at the top of the grid.
        grid_->setRowCount(500);
        grid_->show();
        // Header geometry and the scroll range are dependable only after the window has been shown
        // and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        const int top = grid_->horizontalHeader()->geometry().top();
        grid_->scrollToBottom();
        QVERIFY(grid_->verticalScrollBar()->value() > 0);
        QVERIFY(grid_->horizontalHeader()->isVisible());
        QCOMPARE(grid_->horizontalHeader()->geometry().top(), top);
        // The row at the top of the viewport. The model has 499 rows and about ten fit, so it
        // should be near 489; 400 leaves room for differences in style.
        QVERIFY(grid_->rowAt(0) > 400);
    }

    // The spies are connected before the first change, and the counts are running totals. A write
    // to grid row 3 is announced as model row 2, a write to row 0 as a header change, and a new
    // row count as a model reset.
    void changesReachTheView() {
        QAbstractItemModel* model = grid_->model();
        QSignalSpy data(model, &QAbstractItemModel::dataChanged);
        QSignalSpy header(model, &QAbstractItemModel::headerDataChanged);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        grid_->SetCellText(3, 2, "x"_gbk);
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.at(0).at(0).toModelIndex(), model->index(2, 2));
        grid_->SetCellText(0, 2, "h"_gbk);
        QCOMPARE(header.count(), 1);
        grid_->setRowCount(40);
        QCOMPARE(reset.count(), 1);
        grid_->setRowCount(40);  // the same count changes nothing
        QCOMPARE(reset.count(), 1);
    }

    // Between beginUpdate() and the matching outermost endUpdate() changes are stored but not
    // announced. A single reset then stands for them all, so the view does not react to a thousand
    // separate writes.
    void aBatchSignalsOnce() {
        QAbstractItemModel* model = grid_->model();
        QSignalSpy data(model, &QAbstractItemModel::dataChanged);
        QSignalSpy header(model, &QAbstractItemModel::headerDataChanged);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        grid_->beginUpdate();
        grid_->ResetGrid();
        grid_->setRowCount(1000);
        // Row 1000 and column 8 are one past the end and are cut to 999 and 7.
        grid_->SetRangeAlignment(0, 0, 1000, 8, CellAlignment::Centred);
        // Fills one cell per row, moving one column to the right each time. Row 0 is included, so
        // a header change is held back too. The last write is row 999, column 999 % 8 = 7, which
        // is read back below as model row 998, column 7.
        for (int r = 0; r < 1000; ++r)
            grid_->SetCellText(r, r % 8, "14.0"_gbk);
        grid_->beginUpdate();  // nested
        grid_->SetRangeFontHeight(1, 0, 1001, 8, 20);
        grid_->endUpdate();
        // The inner endUpdate() only closes its own level; announcing here would show the view a
        // half-finished batch.
        QCOMPARE(reset.count(), 0);
        grid_->endUpdate();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(data.count(), 0);
        QCOMPARE(header.count(), 0);
        QCOMPARE(model->rowCount(), 999);
        QCOMPARE(model->data(model->index(998, 7)).toString(), QStringLiteral("14.0"));
    }

    void cellStorageIsCompact() {
        grid_->setRowCount(PriceListGrid::kMaxRows);
        // Computed as a double so that the division below gives a fractional average per cell.
        const double cells = double{PriceListGrid::kMaxRows} * 8;
        QVERIFY(grid_->cellMemoryBytes() / cells < 24);
        grid_->setRowCount(21);  // the memory goes back
        // 21 x 8 = 168 cells, which at under 24 bytes each come to less than 4032 bytes, so the
        // limit leaves ample room for fixed overhead.
        QVERIFY(grid_->cellMemoryBytes() < 100000);
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(PriceListGridTest)
#include "price_list_grid_test.moc"
