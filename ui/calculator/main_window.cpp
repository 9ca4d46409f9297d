/*
 * Runs the calculator window: the entry fields' texts go to CalculateLot, or to
 * CalculateLotUnderRule when another rule is in force, and the texts that come back fill the
 * result labels. A calculated lot is kept in lastCalculated_ as a snapshot of the window's texts,
 * and recording compares that snapshot with a fresh one. The rule's row, the scale's panel and the
 * tickets are handled by helper objects made in the constructor, after the designed controls they
 * work on. Enter, Esc and mouse moves over the picture arrive through one event filter.
 */
#include "ui/calculator/main_window.hpp"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include <cstdint>
#include <string>

#include "core/conversions.hpp"
#include "core/fixed_decimal.hpp"
#include "core/lot_calculation.hpp"
#include "core/lot_under_rule.hpp"
#include "core/price_table.hpp"
#include "ui/calculator/calculator_rules.hpp"
#include "ui/calculator/cipher.hpp"
#include "ui/calculator/input_modes.hpp"
#include "ui/calculator/rule_lot_row.hpp"
#include "ui/calculator/window_widgets.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/price_list/price_list_window.hpp"
#include "ui/rules/rule_card_dialog.hpp"
#include "ui/station/rule_settings_store.hpp"
#include "ui/station/station.hpp"
#include "ui/station/weight_field.hpp"
#include "ui/style/control_style.hpp"
#include "ui/weighing/scale_attachment.hpp"
#include "ui/weighing/ticket_attachment.hpp"
#include "ui_main_window.h"

// The picture and the icon live in the static library; make sure they are registered.
static void InitVelmoraResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, because it declares a function where it
    // stands; hence this wrapper outside velmora.
    Q_INIT_RESOURCE(velmora);
}

namespace velmora {
namespace {

// The window's outer size.
constexpr QSize kOuterSize(504, 448);

// CustomizeWindowHint drops the default title bar set, so the window has just the parts listed: a
// title, a system menu and a close button, with no minimise or maximise.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

GbkText TextOf(const QString& text) {
    return ToGbk(text);
}

bool Unreadable(const QLineEdit* field) {
    return !ReadFixedDecimal(ToGbk(field->text()));
}

}  // namespace

// The order matters: setupUi makes the controls, the helpers then take pointers to them, and the
// event filter goes on last. The refit callback runs fitBelowDesign, which uses both rules_ and
// scale_, so it is set once both exist.
MainWindow::MainWindow(Station& station, QWidget* parent)
    : QWidget(parent, kWindowFlags),
      ui_(std::make_unique<Ui::MainWindow>()),
      tip_(nullptr),
      station_(station),
      scale_(nullptr),
      tickets_(nullptr) {
    InitVelmoraResources();
    // The control style goes on before the controls exist: laid over finished controls it
    // would make each of them be styled twice.
    SetControlStyle(ControlScheme::OliveGreen);
    ui_->setupUi(this);
    FixOuterSizeAndCentre(this, kOuterSize);

    // The modes are set by field: whole numbers for the two weights, the short form for the count
    // of decimals, and decimals for price, impurity, moisture standard and ratio.
    SetInputMode(ui_->毛重编辑框, InputMode::WholeNumber);
    SetInputMode(ui_->皮重编辑框, InputMode::WholeNumber);
    SetInputMode(ui_->保留小数编辑框, InputMode::ShortWholeNumber);
    SetInputMode(ui_->标准价格编辑框, InputMode::DecimalNumber);
    SetInputMode(ui_->标准杂质编辑框, InputMode::DecimalNumber);
    SetInputMode(ui_->安全水分编辑框, InputMode::DecimalNumber);
    SetInputMode(ui_->扣量比编辑框, InputMode::DecimalNumber);

    tip_ = new BalloonTip(ui_->图片框1);
    tip_->setObjectName(QStringLiteral("气球提示框1"));
    addLedgerButtons();
    // The ledger's session, once made, takes the station's backup settings.
    station_.setOnLedgerMade([](LedgerSession& session) { LoadBackupSettings(session); });
    rules_ = std::make_unique<CalculatorRules>(*ui_, this, station_);
    // One WeightField for each weight box, shared by the ticket and the scale attachments rather
    // than made twice.
    const WeightBoxes boxes{new WeightField(ui_->毛重编辑框), new WeightField(ui_->皮重编辑框),
                            ui_->品种组合框};
    tickets_ = new TicketAttachment(this, station_, boxes);
    scale_ = new ScaleAttachment(this, kOuterSize, station_, boxes.gross, boxes.tare);
    scale_->setRefit([this] { fitBelowDesign(); });

    // Keys go to the control that has the focus, so the filter must sit on the children as well as
    // on the window. findChildren sees the widgets that exist at this moment; one made later needs
    // its own installEventFilter, or Enter and Esc will not work in it.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    connect(ui_->按钮3, &QAbstractButton::clicked, this, [this] { OnCalculateClicked(); });
    connect(ui_->按钮2, &QAbstractButton::clicked, this, [this] { OnClearClicked(); });
    connect(ui_->按钮4, &QAbstractButton::clicked, this, [this] { OnPriceListClicked(); });
    // activated fires when the user picks an item, even the same one again, and not when code sets
    // the index. Code that changes a box must therefore call the handler itself.
    connect(ui_->步长组合框, qOverload<int>(&QComboBox::activated), this,
            [this] { OnStepSelected(); });
    connect(ui_->品种组合框, qOverload<int>(&QComboBox::activated), this,
            [this] { rules_->OnVarietySelected(); });

    OnCreated();
    ui_->自然水分编辑框->setFocus();
}

// Defined here, where Ui::MainWindow and CalculatorRules are complete types; the header only
// declares them, and unique_ptr needs the full type to delete its object.
MainWindow::~MainWindow() = default;

void MainWindow::addLedgerButtons() {
    // Below the lot's group box, left of the maker's notice (the rule card's top left, beside the
    // heading): reached by the mouse and by their
    // keys, never by Tab, so the design's Tab and Enter order stays as it is.
    struct LedgerButton {
        const char16_t* name;
        const char16_t* text;
        QRect geometry;
        Qt::Key key;
        // A member function pointer, so that one loop can connect buttons with different handlers.
        void (MainWindow::*handler)();
    };
    const LedgerButton buttons[] = {
        {u"按钮_记录本批", u"记录本批 F8", QRect(13, 394, 100, 22), Qt::Key_F8,
         &MainWindow::OnRecordLotClicked},
        {u"按钮_收购台账", u"收购台账 F9", QRect(118, 394, 100, 22), Qt::Key_F9,
         &MainWindow::OnLedgerClicked},
        {u"按钮_扣量规则", u"扣量规则 F6", QRect(13, 14, 100, 22), Qt::Key_F6,
         &MainWindow::OnRuleCardClicked},
    };
    for (const LedgerButton& entry : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(entry.text), this);
        button->setObjectName(QString::fromUtf16(entry.name));
        // The accessible name is the text before the first space: "记录本批 F8" gives "记录本批", without
        // the key.
        button->setAccessibleName(QString::fromUtf16(entry.text).section(u' ', 0, 0));
        button->setGeometry(entry.geometry);
        // With no focus policy, a click leaves the cursor in the field being edited.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        // Copied out of the table because the lambda outlives it: the array is gone when this
        // method returns.
        auto handler = entry.handler;
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        auto* shortcut = new QShortcut(QKeySequence(entry.key), this);
        // The key presses the button instead of calling the handler, so mouse and key take the
        // same path and a disabled button ignores both.
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

// Used both to store a calculated lot and to check it before recording. The two texts can match
// only because both come from here, so a field added here takes part in both.
ledger::LotEntry MainWindow::shownTexts() const {
    ledger::LotEntry lot;
    lot.variety = ToUtf8(ui_->品种组合框->currentText());
    lot.grade = ToUtf8(ui_->等级组合框->currentText());
    lot.naturalMoisture = ToUtf8(ui_->自然水分编辑框->text());
    lot.gross = ToUtf8(ui_->毛重编辑框->text());
    lot.tare = ToUtf8(ui_->皮重编辑框->text());
    lot.safeMoisture = ToUtf8(ui_->安全水分编辑框->text());
    lot.deductionRatio = ToUtf8(ui_->扣量比编辑框->text());
    lot.step = ToUtf8(ui_->步长组合框->currentText());
    lot.standardPrice = ToUtf8(ui_->标准价格编辑框->text());
    lot.netBefore = ToUtf8(ui_->扣前净重标签->text());
    lot.deduction = ToUtf8(ui_->扣水分量标签->text());
    lot.netAfter = ToUtf8(ui_->扣后净重标签->text());
    lot.payment = ToUtf8(ui_->粮食价款标签->text());
    // The rule's texts go in after the plain ones, so that they can replace what was read from the
    // labels above.
    if (rules_->underRule())
        rules_->addTexts(lot);
    scale_->fillSources(lot);
    return lot;
}

void MainWindow::OnRecordLotClicked() {
    // The lot as last calculated, and only while the calculator still shows it; each
    // calculation is recorded once.
    const ledger::LotEntry shown = shownTexts();
    // OnClearClicked leaves lastCalculated_ set but empties the labels; the tests for an empty
    // payment and net weight turn such a lot away.
    if (!lastCalculated_ || shown.payment.empty() || shown.netAfter.empty()) {
        showMessage(
            QStringLiteral("还没有计算结果：请先输入本批数据，按“计算扣量及价款”，再记录本批。"));
        return;
    }
    // A gross weight of 5000 retyped as 5200 without a new calculation differs from the stored
    // text, so the old results are not recorded beside the new weight.
    if (shown != lastCalculated_->texts) {
        showMessage(QStringLiteral("计算之后数据又有改动：请重新按“计算扣量及价款”，再记录本批。"));
        return;
    }
    // A lot from a weigh ticket notes its number on the ticket as it is recorded.
    RecordShownLot(this, station_.ledger(), *lastCalculated_);
}

void MainWindow::OnLedgerClicked() {
    ShowLedger(this, station_.ledger());
}

const RuleSettings& MainWindow::ruleSettings() const {
    return station_.rules();
}

// A false result from apply means there is nothing to redo, and the window keeps its size and its
// last lot. Otherwise the last lot belongs to the rule before and is dropped, so it must be
// calculated again before it can be recorded.
void MainWindow::applyRuleSettings(const RuleSettings& settings) {
    if (!rules_->apply(settings))
        return;
    lastCalculated_.reset();
    fitBelowDesign();
    if (rules_->row() != nullptr)
        rules_->row()->show();
    ui_->自然水分编辑框->setFocus();
}

void MainWindow::OnRuleCardClicked() {
    // The dialog edits a copy. The station's rules stay as they are unless EditRuleSettings
    // returns true and the copy is applied.
    RuleSettings settings = station_.rules();
    const std::unique_ptr<QSettings> store = OpenRuleSettingsStore();
    if (EditRuleSettings(this, settings, *store))
        applyRuleSettings(settings);
}

// Child positions count from the client area, while the window's size includes its frame, so the
// panel's top uses the client height and the resize the outer one. With a rule growth of 90 and a
// panel of 60, the outer height becomes 448 + 150 = 598. Call it again whenever either height
// changes.
void MainWindow::fitBelowDesign() {
    const int ruleGrowth = rules_->growth();
    scale_->placePanel(ClientSizeFor(kOuterSize).height() + ruleGrowth);
    RefitOuterSize(this, kOuterSize + QSize(0, ruleGrowth + scale_->panelHeight()));
}

// The deciphered texts are GBK, so each one passes through FromGbk before it reaches a widget.
void MainWindow::OnCreated() {
    setWindowTitle(FromGbk(DecipherText(MakerText::WindowCaption)));
    ui_->超级链接框->setAddress(FromGbk(DecipherText(MakerText::LinkAddress)));
    ui_->超级链接框->setText(FromGbk(DecipherText(MakerText::LinkCaption)));
    ui_->标签6->setText(FromGbk(DecipherText(MakerText::RightsNotice)));
}

// The fields go to the core as raw text; reading them as numbers and judging what is missing
// happens there, and the outcome comes back in the result.
void MainWindow::OnCalculateClicked() {
    if (rules_->underRule()) {
        calculateUnderRule();
        return;
    }
    LotInput input;
    input.moistureText = TextOf(ui_->自然水分编辑框->text());
    input.grossText = TextOf(ui_->毛重编辑框->text());
    input.tareText = TextOf(ui_->皮重编辑框->text());
    input.safeMoistureText = TextOf(ui_->安全水分编辑框->text());
    input.ratioText = TextOf(ui_->扣量比编辑框->text());
    input.stepText = TextOf(ui_->步长组合框->currentText());
    input.priceText = TextOf(ui_->标准价格编辑框->text());
    const LotResult result = CalculateLot(input);

    // A lot that was not calculated returns before any label or lastCalculated_ is written.
    if (showUncalculated(result.outcome))
        return;
    ui_->扣前净重标签->setText(FromGbk(result.netBeforeText));
    ui_->扣水分量标签->setText(FromGbk(result.deductionText));
    ui_->扣后净重标签->setText(FromGbk(result.netAfterText));
    ui_->粮食价款标签->setText(FromGbk(result.paymentText));
    // Taken after the labels are filled, since shownTexts reads them back. Taken earlier, it would
    // hold the previous results and OnRecordLotClicked would report a change at once.
    lastCalculated_ = ShownLot{shownTexts(), {}};
}

// Uses the rule's row without a null test, so it relies on OnCalculateClicked having checked
// underRule() first.
void MainWindow::calculateUnderRule() {
    RuleLotRow* ruleRow = rules_->row();
    RuleLotInput input;
    input.lot.moistureText = ToGbk(ui_->自然水分编辑框->text());
    input.lot.grossText = ToGbk(ui_->毛重编辑框->text());
    input.lot.tareText = ToGbk(ui_->皮重编辑框->text());
    input.lot.safeMoistureText = ToGbk(ui_->安全水分编辑框->text());
    input.lot.priceText = ToGbk(ui_->标准价格编辑框->text());
    input.impurityText = ToGbk(ruleRow->impurityEdit()->text());
    input.standardImpurityText = ToGbk(ui_->标准杂质编辑框->text());
    input.gradingText = ToGbk(ruleRow->gradingText());
    input.gradeTable = rules_->chosenGradeTable();
    const RuleLotResult result =
        CalculateLotUnderRule(input, rules_->settings().rules, rules_->settings().grading);

    // Two kinds of failure are told apart: a refusal by the rule, handled here with its message
    // and cleared results, and a plain uncalculated lot, left to showUncalculated below.
    if (result.refusal != RuleRefusal::None) {
        rules_->clearResults();
        lastCalculated_.reset();
        showMessage(FromUtf8(result.message));
        // The field at fault: the first the core could not read, or the one the refusal names.
        QWidget* fault = ui_->自然水分编辑框;
        switch (result.refusal) {
            case RuleRefusal::ImpurityMissing:
                fault = ruleRow->impurityEdit();
                break;
            case RuleRefusal::GradingMissing:
            case RuleRefusal::OffGrade:
                // This may be null when the rule does not grade; the fallback after the switch
                // then puts the focus on the moisture.
                fault = ruleRow->gradingEdit();
                break;
            case RuleRefusal::NoGradeTable:
                fault = ui_->品种组合框;
                break;
            case RuleRefusal::Unreadable:
                // The list's order decides which field gets the focus: with both the tare and the
                // price unreadable, it is the tare. The inner break leaves the loop, the one after
                // it the switch.
                for (QLineEdit* field :
                     {ui_->自然水分编辑框, ui_->毛重编辑框, ui_->皮重编辑框, ui_->安全水分编辑框,
                      ruleRow->impurityEdit(), ui_->标准杂质编辑框, ui_->标准价格编辑框,
                      ruleRow->gradingEdit()}) {
                    if (field != nullptr && Unreadable(field)) {
                        fault = field;
                        break;
                    }
                }
                break;
            default:
                break;
        }
        (fault != nullptr ? fault : ui_->自然水分编辑框)->setFocus();
        return;
    }

    if (showUncalculated(result.lot.outcome))
        return;
    ui_->扣前净重标签->setText(FromGbk(result.lot.netBeforeText));
    ui_->扣水分量标签->setText(FromGbk(result.moistureDeductionText));
    ui_->扣后净重标签->setText(FromGbk(result.lot.netAfterText));
    ui_->粮食价款标签->setText(FromGbk(result.lot.paymentText));
    ruleRow->showResult(result);
    // Set before the snapshot below, because shownTexts collects the rule's texts through rules_.
    rules_->setDeductionTotal(FromGbk(result.lot.deductionText));
    lastCalculated_ = ShownLot{shownTexts(), {}};
}

// True tells the caller to stop before it writes any results.
bool MainWindow::showUncalculated(LotOutcome outcome) {
    switch (outcome) {
        case LotOutcome::MoistureMissing:
            ui_->自然水分编辑框->setFocus();
            return true;
        case LotOutcome::GrossMissing:
            ui_->毛重编辑框->setFocus();
            return true;
        case LotOutcome::TareMissing:
            ui_->皮重编辑框->setFocus();
            return true;
        case LotOutcome::TareAboveGross:
            showMessage(QStringLiteral("皮重大于毛重！请重新输入"));
            ui_->毛重编辑框->clear();
            ui_->皮重编辑框->clear();
            return true;
        case LotOutcome::NoNetWeight:
            // Stops quietly: no message, and the focus stays where it is.
            return true;
        case LotOutcome::Calculated:
            return false;
    }
    // Reached by a value outside the cases above. With no default label, a compiler can warn when
    // an outcome is added and not handled here.
    return false;
}

void MainWindow::showMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // exec() returns once the box is closed, so what a caller does next, such as moving the focus,
    // happens after the user has read the text.
    box.exec();
}

// Empties what belongs to one lot. Variety, grade, prices, standards, ratio and step stay for the
// next one.
void MainWindow::OnClearClicked() {
    ui_->自然水分编辑框->clear();
    ui_->毛重编辑框->clear();
    ui_->皮重编辑框->clear();
    ui_->扣后净重标签->clear();
    ui_->扣前净重标签->clear();
    ui_->扣水分量标签->clear();
    ui_->粮食价款标签->clear();
    rules_->clear();
    ui_->自然水分编辑框->setFocus();
}

void MainWindow::OnPriceListClicked() {
    const GbkText variety = TextOf(ui_->品种组合框->currentText());
    const GbkText grade = TextOf(ui_->等级组合框->currentText());
    // A variety V of grade G gives the title "V (G等) "; another rule adds its name and a space
    // after it.
    GbkText title = JoinTexts({variety, GbkView(" ("), grade, TextOf(QStringLiteral("等) "))});
    if (rules_->underRule())  // the rule's prices under the rule's name
        title = JoinTexts(
            {title, TextOf(FromUtf8(RuleName(station_.rules().rules.kind))), GbkView(" ")});
    const double standardPrice = TextToNumber(TextOf(ui_->标准价格编辑框->text()));
    const double safeMoisture = TextToNumber(TextOf(ui_->安全水分编辑框->text()));
    const double ratio = TextToNumber(TextOf(ui_->扣量比编辑框->text()));
    const double step = TextToNumber(TextOf(ui_->步长组合框->currentText()));
    const std::int32_t decimals =
        TruncateToInteger(TextToNumber(TextOf(ui_->保留小数编辑框->text())));

    // The settings are a member, so a field not assigned here keeps its value from one opening of
    // the price list to the next.
    priceListSettings_.title = title;
    priceListSettings_.standardPrice = standardPrice;
    priceListSettings_.safeMoisture = safeMoisture;
    priceListSettings_.step = step;
    priceListSettings_.decimals = decimals;
    priceListSettings_.pointRatio = PointRatio(ratio, step);

    // The calculator owns the price list as its dialog, so it has no taskbar button of its own.
    PriceListWindow window(priceListSettings_, station_.rules());
    SetOwnerWindow(&window, this);
    window.exec();
}

// Both pairs deduct at the same rate, 0.15 / 0.1 = 0.75 / 0.5 = 1.5 for each point of moisture.
// Any other step leaves the ratio as typed.
void MainWindow::OnStepSelected() {
    const GbkText step = TextOf(ui_->步长组合框->currentText());
    if (CompareText(step, GbkView("0.1")) == 0) {
        ui_->扣量比编辑框->setText(QStringLiteral("0.15"));
    } else if (CompareText(step, GbkView("0.5")) == 0) {
        ui_->扣量比编辑框->setText(QStringLiteral("0.75"));
    }
}

void MainWindow::OnPictureMouseMoved() {
    // The picture box's own corner on the screen, wherever the window frame puts it.
    const QPoint anchor = ui_->图片框1->mapToGlobal(QPoint(0, 0));
    const GbkText line1 = DecipherText(MakerText::TipLine1);
    const GbkText line2 = DecipherText(MakerText::TipLine2);
    const GbkText line3 = DecipherText(MakerText::TipLine3);
    const GbkText line4 = DecipherText(MakerText::TipLine4);
    const GbkText line5 = DecipherText(MakerText::TipLine5);
    // A blank line parts the first three texts; the last three follow each other on successive
    // lines.
    const GbkView paragraph("\r\n\r\n");
    const GbkView line("\r\n");
    const GbkText text =
        JoinTexts({line1, paragraph, line2, paragraph, line3, line, line4, line, line5});
    tip_->showAt(anchor, TipHtml(FromGbk(text)));
}

// True means the key is used up, and the filter then keeps it from the control.
bool MainWindow::OnKeyPressed(QObject* watched, int key) {
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Every button is a default button; anywhere else Enter goes on to the next Tab stop.
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            button->click();
        } else {
            focusNextPrevChild(true);
        }
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A drop-down list's popup is a window of its own: its keys stay its own.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, so that flag is masked out before the test. Enter
        // with Ctrl, Shift or Alt goes on to the control untouched.
        if ((keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            OnKeyPressed(watched, keyEvent->key()))
            return true;
    } else if (event->type() == QEvent::MouseMove && watched == ui_->图片框1) {
        // The move is not used up: it still goes on to the picture box.
        OnPictureMouseMoved();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
