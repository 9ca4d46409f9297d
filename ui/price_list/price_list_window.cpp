#include "ui/price_list/price_list_window.hpp"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/conversions.hpp"
#include "core/price_table.hpp"
#include "ui/app/app.hpp"
#include "ui/calculator/control_style.hpp"
#include "ui/export/excel_export.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/price_list/price_list_grid.hpp"
#include "ui/printing/printing.hpp"
#include "ui_price_list_window.h"

namespace velmora {

PriceListBuildState PriceListBuild;

void ReleasePriceListBuildState() {
    std::string().swap(PriceListBuild.lastPriceText);
}

namespace {

constexpr std::string_view kCaptionWord = "\xBC\xDB\xB8\xF1\xC7\xE5\xB5\xA5";  // 价格清单

// Typed keys that produce text pass only when they are digits or "-"; Backspace, arrows,
// shortcuts and other control keys pass, and pasted text is not looked at.
class DigitsAndMinusFilter final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod)
            return FilterCommit(watched, static_cast<QInputMethodEvent*>(event));
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty())
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        for (const QChar c : text) {
            if (!c.isPrint())
                return false;  // a control character: Backspace, Esc, Enter, ...
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('-'))
                return true;  // swallowed
        }
        return false;
    }

  private:
    static bool Accepted(QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
    }

    // Text that an input method commits is typed text as well: only its digits and "-" reach
    // the field.
    static bool FilterCommit(QObject* watched, QInputMethodEvent* event) {
        const QString commit = event->commitString();
        QString kept;
        for (const QChar c : commit) {
            if (Accepted(c))
                kept += c;
        }
        if (kept == commit)
            return false;
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
        static_cast<QLineEdit*>(watched)->event(&filtered);  // straight to the field
        return true;
    }
};

std::string FieldText(const QLineEdit* field) {
    return ToGbk(field->text());
}

void SetField(QLineEdit* field, const std::string& text) {
    field->setText(FromGbk(text));
}

// row + 1 in 32-bit arithmetic, wrapping like the row total itself.
std::int32_t NextRow(std::int32_t row) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(row) + 1U);
}

// Keeps the grid's view quiet while a build writes its cells.
class GridUpdate {
  public:
    explicit GridUpdate(PriceListGrid& grid) : grid_(grid) { grid_.BeginUpdate(); }
    ~GridUpdate() { grid_.EndUpdate(); }
    GridUpdate(const GridUpdate&) = delete;
    GridUpdate& operator=(const GridUpdate&) = delete;

  private:
    PriceListGrid& grid_;
};

}  // namespace

PriceListWindow::PriceListWindow(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PriceListWindow>()) {
    ui_->setupUi(this);
    grid_ = ui_->高级表格1;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    FixOuterSizeAndCentre(this, QSize(847, 603));
    // The buttons keep their design size; a skin's wide padding would clip "导出到EXCEL".
    setStyleSheet(QStringLiteral("QPushButton { padding-left: 1px; padding-right: 1px; }"));

    auto* filter = new DigitsAndMinusFilter(this);
    ui_->编辑框_起始水分->installEventFilter(filter);
    ui_->编辑框_打印行数->installEventFilter(filter);

    // Creation: the silver scheme, the caption, the fields, the first build.
    SetControlStyle(3);
    setWindowTitle(FromGbk(JoinTexts({PriceListSettings.title, kCaptionWord})));
    SetField(ui_->编辑框_标准价格, NumberToText(PriceListSettings.standardPrice));
    SetField(ui_->编辑框_安全水分, NumberToText(PriceListSettings.safeMoisture));
    SetField(ui_->编辑框_起始水分, NumberToText(PriceListSettings.safeMoisture));
    SetField(ui_->编辑框_扣量比, NumberToText(PriceListSettings.pointRatio));
    SetField(ui_->编辑框_小数位, NumberToText(PriceListSettings.decimals));
    RebuildPriceTable();

    connect(ui_->按钮_显示价格, &QPushButton::clicked, this, [this] { RebuildPriceTable(); });
    connect(ui_->编辑框_打印行数, &QLineEdit::textChanged, this, [this] { RebuildPriceTable(); });
    connect(ui_->按钮_打印, &QPushButton::clicked, this, [this] { PrintPriceList(*grid_); });
    connect(ui_->按钮_导出到EXCEL, &QPushButton::clicked, this,
            [this] { ExportPriceList(*grid_); });

    grid_->setFocus();
}

PriceListWindow::~PriceListWindow() = default;

PriceListGrid* PriceListWindow::grid() const {
    return grid_;
}

void PriceListWindow::RebuildPriceTable() {
    GridUpdate update(*grid_);
    FillMoistureColumns();
    FillPriceColumns();
}

std::int32_t PriceListWindow::dataRowEnd() const {
    // The data rows are 1 .. tableRowCount - 1, when the grid took the row total; a total it
    // refused (below 1, or more rows than it holds) leaves no data rows to write.
    const std::int32_t total = PriceListBuild.tableRowCount;
    return grid_->rowCount() == total ? total : 1;
}

void PriceListWindow::FillMoistureColumns() {
    PriceListBuildState& build = PriceListBuild;
    PriceListGrid& grid = *grid_;

    const std::int32_t rows = ToInteger(FieldText(ui_->编辑框_打印行数));
    build.tableRowCount = TruncateToInteger(static_cast<double>(rows) + 1.0);
    build.currentMoisture = TextToNumber(FieldText(ui_->编辑框_起始水分));

    grid.ResetGrid();
    grid.setRowCount(build.tableRowCount);
    grid.setColumnCount(PriceTable::kColumns);
    grid.SetRangeAlignment(0, 0, build.tableRowCount, PriceTable::kColumns, 2);

    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair)
        grid.SetCellText(0, 2 * pair, kMoistureHeaderText);
    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair)
        grid.SetCellText(0, 2 * pair + 1, kPriceHeaderText);

    const double step = PriceListSettings.step;
    const std::int32_t end = dataRowEnd();
    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair) {
        for (build.currentRow = 1; build.currentRow < end; ++build.currentRow) {
            grid.SetCellText(build.currentRow, 2 * pair, MoistureCellText(build.currentMoisture));
            build.currentMoisture = AdvanceMoisture(build.currentMoisture, step);
        }
        build.currentMoisture = AdvanceMoisture(build.currentMoisture, step);
        build.currentMoisture = StepBackMoisture(build.currentMoisture, step);
    }

    grid.SetRangeFontHeight(1, 0, NextRow(build.tableRowCount), PriceTable::kColumns, 20);
}

void PriceListWindow::FillPriceColumns() {
    PriceListBuildState& build = PriceListBuild;
    PriceListGrid& grid = *grid_;

    PriceListSettings.standardPrice = TextToNumber(FieldText(ui_->编辑框_标准价格));
    PriceListSettings.safeMoisture = TextToNumber(FieldText(ui_->编辑框_安全水分));
    PriceListSettings.pointRatio = TextToNumber(FieldText(ui_->编辑框_扣量比));

    const std::int32_t decimals = TruncateToInteger(PriceListSettings.decimals);
    const std::int32_t end = dataRowEnd();
    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair) {
        for (build.currentRow = 1; build.currentRow < end; ++build.currentRow) {
            build.currentMoisture = TextToNumber(grid.GetCellText(build.currentRow, 2 * pair));
            const double price =
                PriceAtMoisture(build.currentMoisture, PriceListSettings.standardPrice,
                                PriceListSettings.safeMoisture, PriceListSettings.pointRatio);
            build.lastPriceText = PriceCellText(price, decimals);
            grid.SetCellText(build.currentRow, 2 * pair + 1, build.lastPriceText);
        }
    }
}

void PriceListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter clicks the button that has the focus, elsewhere it moves to the next field.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
            button->click();
        } else {
            focusNextChild();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Esc closes the window
}

}  // namespace velmora
