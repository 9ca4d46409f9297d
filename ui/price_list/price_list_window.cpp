#include "ui/price_list/price_list_window.hpp"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>

#include "core/conversions.hpp"
#include "core/fixed_decimal.hpp"
#include "core/price_table.hpp"
#include "core/rule_price_list.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/price_list/price_list_table.hpp"
#include "ui/style/control_style.hpp"
#include "ui_price_list_window.h"

namespace velmora {

namespace {

constexpr GbkView kCaptionWord{"\xBC\xDB\xB8\xF1\xC7\xE5\xB5\xA5"};  // 价格清单

// Typed keys that produce text pass only when they are digits or "-"; Backspace, arrows,
// shortcuts and other control keys pass, and pasted text is not looked at.
class DigitsAndMinusFilter final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod)
            return filterCommit(watched, static_cast<QInputMethodEvent*>(event));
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
    static bool accepted(QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
    }

    // Text that an input method commits is typed text as well: only its digits and "-" reach
    // the field.
    static bool filterCommit(QObject* watched, QInputMethodEvent* event) {
        const QString commit = event->commitString();
        QString kept;
        for (const QChar c : commit) {
            if (accepted(c))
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

GbkText FieldText(const QLineEdit* field) {
    return ToGbk(field->text());
}

void SetField(QLineEdit* field, GbkView text) {
    field->setText(FromGbk(text));
}

// row + 1 in 32-bit arithmetic, wrapping like the row total itself.
std::int32_t NextRow(std::int32_t row) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(row) + 1U);
}

// Keeps the grid's view quiet while a build writes its cells.
class GridUpdate {
  public:
    explicit GridUpdate(PriceListGrid& grid) : grid_(grid) { grid_.beginUpdate(); }
    ~GridUpdate() { grid_.endUpdate(); }
    GridUpdate(const GridUpdate&) = delete;
    GridUpdate& operator=(const GridUpdate&) = delete;

  private:
    PriceListGrid& grid_;
};

}  // namespace

PriceListWindow::PriceListWindow(PriceListSettings& settings, QWidget* parent)
    : PriceListWindow(settings, nullptr, parent) {}

PriceListWindow::PriceListWindow(PriceListSettings& settings, const RuleSettings& rules,
                                 QWidget* parent)
    : PriceListWindow(settings, rules.rules.kind == RuleKind::Designed ? nullptr : &rules, parent) {
}

PriceListWindow::PriceListWindow(PriceListSettings& settings, const RuleSettings* rules,
                                 QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      rules_(rules),
      ui_(std::make_unique<Ui::PriceListWindow>()) {
    ui_->setupUi(this);
    grid_ = ui_->高级表格1;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Where the screen's work area is too low for the design, the grid gives way and scrolls.
    FixOuterSizeAndCentre(this, QSize(847, 603), grid_);
    // The buttons keep their design size; a skin's wide padding would clip "导出到EXCEL".
    setStyleSheet(QStringLiteral("QPushButton { padding-left: 1px; padding-right: 1px; }"));

    auto* filter = new DigitsAndMinusFilter(this);
    ui_->编辑框_起始水分->installEventFilter(filter);
    ui_->编辑框_打印行数->installEventFilter(filter);

    // Creation: the silver scheme, the caption, the fields, the first build.
    SetControlStyle(ControlScheme::Silver);
    setWindowTitle(FromGbk(JoinTexts({settings_.title, kCaptionWord})));
    SetField(ui_->编辑框_标准价格, NumberToText(settings_.standardPrice));
    SetField(ui_->编辑框_安全水分, NumberToText(settings_.safeMoisture));
    SetField(ui_->编辑框_起始水分, NumberToText(settings_.safeMoisture));
    SetField(ui_->编辑框_扣量比, NumberToText(settings_.pointRatio));
    SetField(ui_->编辑框_小数位, NumberToText(settings_.decimals));
    RebuildPriceTable();

    connect(ui_->按钮_显示价格, &QPushButton::clicked, this, [this] { RebuildPriceTable(); });
    connect(ui_->编辑框_打印行数, &QLineEdit::textChanged, this, [this] { RebuildPriceTable(); });
    connect(ui_->按钮_打印, &QPushButton::clicked, this,
            [this] { PrintPriceList(*grid_, settings_.title); });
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

std::int32_t PriceListWindow::tableRowCount() const {
    // R + 1, formed as a real: the largest R wraps to a negative total.
    const std::int32_t rows = ToInteger(FieldText(ui_->编辑框_打印行数));
    return TruncateToInteger(static_cast<double>(rows) + 1.0);
}

std::int32_t PriceListWindow::builtDataRows(std::int32_t tableRowCount) const {
    // The data rows are 1 .. tableRowCount - 1 when the grid took the row total; a total it
    // refused (below 1, or more rows than it holds) leaves no data rows to write.
    return grid_->rowCount() == tableRowCount ? tableRowCount - 1 : 0;
}

void PriceListWindow::FillMoistureColumns() {
    PriceListGrid& grid = *grid_;

    const std::int32_t tableRowCount = this->tableRowCount();
    const double startMoisture = TextToNumber(FieldText(ui_->编辑框_起始水分));

    grid.ResetGrid();
    grid.setRowCount(tableRowCount);
    grid.setColumnCount(PriceTable::kColumns);
    grid.SetRangeAlignment(0, 0, tableRowCount, PriceTable::kColumns, CellAlignment::Centred);

    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair)
        grid.SetCellText(0, 2 * pair, kMoistureHeaderText);
    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair)
        grid.SetCellText(0, 2 * pair + 1, kPriceHeaderText);

    WalkMoistureLevels(startMoisture, settings_.step, builtDataRows(tableRowCount),
                       [&grid](std::int32_t pair, std::int32_t row, double level) {
                           grid.SetCellText(row, 2 * pair, MoistureCellText(level));
                       });

    grid.SetRangeFontHeight(1, 0, NextRow(tableRowCount), PriceTable::kColumns, 20);
}

void PriceListWindow::FillPriceColumns() {
    PriceListGrid& grid = *grid_;

    settings_.standardPrice = TextToNumber(FieldText(ui_->编辑框_标准价格));
    settings_.safeMoisture = TextToNumber(FieldText(ui_->编辑框_安全水分));
    settings_.pointRatio = TextToNumber(FieldText(ui_->编辑框_扣量比));

    const std::int32_t decimals = TruncateToInteger(settings_.decimals);
    const std::int32_t rows = builtDataRows(tableRowCount());
    if (rules_ != nullptr) {
        fillRulePrices(rows, decimals);
        return;
    }
    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair) {
        for (std::int32_t row = 1; row <= rows; ++row) {
            const double moisture = TextToNumber(grid.GetCellText(row, 2 * pair));
            const double price = PriceAtMoisture(moisture, settings_.standardPrice,
                                                 settings_.safeMoisture, settings_.pointRatio);
            grid.SetCellText(row, 2 * pair + 1, PriceCellText(price, decimals));
        }
    }
}

void PriceListWindow::fillRulePrices(std::int32_t rows, std::int32_t decimals) {
    // The rule's percentage at each moisture the grid shows, from the price and the standard
    // moisture the fields show, each read exactly.
    PriceListGrid& grid = *grid_;
    const std::optional<FixedDecimal> price = ReadFixedDecimal(FieldText(ui_->编辑框_标准价格));
    const std::optional<FixedDecimal> standard = ReadFixedDecimal(FieldText(ui_->编辑框_安全水分));
    const GbkText refused = ToGbk(QStringLiteral("拒收"));
    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair) {
        for (std::int32_t row = 1; row <= rows; ++row) {
            const std::optional<FixedDecimal> moisture =
                ReadFixedDecimal(grid.GetCellText(row, 2 * pair));
            if (!price || !standard || !moisture) {
                grid.SetCellText(row, 2 * pair + 1, GbkView());
                continue;
            }
            const RulePriceCell cell =
                RulePriceAtMoisture(rules_->rules, *price, *standard, *moisture, decimals);
            if (cell.refused)
                grid.SetCellText(row, 2 * pair + 1, refused);
            else
                grid.SetCellText(row, 2 * pair + 1, cell.text);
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
