/*
 * Edits several rule tables through one set of fields. tables_ holds each table as typed text and
 * shown_ is the index of the one in the fields, or -1; keepShown() copies the fields into tables_
 * and showTable() copies the other way, so a change of table must keep first and show second. Text
 * becomes numbers only in read(), which lets half-typed values survive a change of table. tables_,
 * list_ and inForce_ run in parallel, with inForce_ one entry ahead because its entry 0 is “（无）”.
 */
#include "ui/rules/station_tables_editor.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/station_table_check.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/rules/card_widgets.hpp"

namespace velmora {

namespace {

QLineEdit* NamedEdit(const QString& name, QWidget* parent) {
    return Named(new QLineEdit(parent), name);
}

QString Quoted(const QString& text) {
    return QStringLiteral("“") + text + QStringLiteral("”");
}

}  // namespace

StationTablesEditor::StationTablesEditor(QWidget* parent)
    : QWidget(parent),
      list_(Named(new QListWidget(this), QStringLiteral("规则表列表"))),
      inForce_(Named(new QComboBox(this), QStringLiteral("在用的规则表"))),
      name_(NamedEdit(QStringLiteral("表名"), this)),
      bands_(MakeTextGrid(QStringLiteral("水分段表"),
                          {QStringLiteral("起点 %（不含）"), QStringLiteral("终点 %（含）"),
                           QStringLiteral("比例 1 :")},
                          this)),
      rejectAbove_(NamedEdit(QStringLiteral("拒收水分"), this)),
      reach_(Named(new QComboBox(this), QStringLiteral("段比例适用范围"))),
      impurityMode_(Named(new QComboBox(this), QStringLiteral("杂质扣量方式"))),
      impurityRatio_(NamedEdit(QStringLiteral("杂质比例"), this)),
      impurityStep_(NamedEdit(QStringLiteral("杂质每步"), this)),
      impurityAbove_(NamedEdit(QStringLiteral("杂质每步扣量"), this)),
      impurityBelow_(NamedEdit(QStringLiteral("杂质每步增量"), this)),
      impurityCap_(NamedEdit(QStringLiteral("杂质增量最多步数"), this)),
      details_(new QWidget(this)) {
    // The position of an entry is its meaning: Texts() and Parse() take 0 as WholeExcess and 1 as
    // PartInBand, so the order here must change together with them.
    reach_->addItems({QStringLiteral("所在段的比例适用于全部超出部分"),
                      QStringLiteral("各段比例只适用于段内的超出部分")});
    // Again by position: 0 is Flat and 1 is Steps, in Texts(), Parse() and modeShown below.
    impurityMode_->addItems({QStringLiteral("按比例（每超 1 个百分点）"), QStringLiteral("按步")});
    impurityCap_->setPlaceholderText(QStringLiteral("空：不限"));

    auto* left = new QVBoxLayout;
    left->addWidget(list_);
    QPushButton* add = MakeButton(QStringLiteral("新建规则表"), this);
    QPushButton* remove = MakeButton(QStringLiteral("删除规则表"), this);
    left->addWidget(add);
    left->addWidget(remove);
    auto* inForceForm = new QFormLayout;
    inForceForm->addRow(QStringLiteral("在用："), inForce_);
    left->addLayout(inForceForm);

    // The fields were made as children of this widget; adding them to this form moves them under
    // details_, so that disabling details_ in showTable() disables them all.
    auto* form = new QFormLayout(details_);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("表名："), name_);
    form->addRow(bands_);
    auto* bandButtons = new QHBoxLayout;
    QPushButton* addBand = MakeButton(QStringLiteral("添加水分段"), details_);
    QPushButton* removeBand = MakeButton(QStringLiteral("删除水分段"), details_);
    bandButtons->addWidget(addBand);
    bandButtons->addWidget(removeBand);
    bandButtons->addStretch();
    form->addRow(bandButtons);
    form->addRow(QStringLiteral("水分超过（%）拒收："), rejectAbove_);
    form->addRow(QStringLiteral("段的比例："), reach_);
    form->addRow(QStringLiteral("杂质："), impurityMode_);
    form->addRow(QStringLiteral("杂质比例 1 :"), impurityRatio_);
    form->addRow(QStringLiteral("杂质每步（个百分点）："), impurityStep_);
    form->addRow(QStringLiteral("每步扣量 %："), impurityAbove_);
    form->addRow(QStringLiteral("每步增量 %："), impurityBelow_);
    form->addRow(QStringLiteral("增量最多步数："), impurityCap_);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(details_, 3);

    // shown_ still names the table being left when this runs. Going from row 0 to row 2,
    // keepShown() saves the fields into tables_[0], then showTable(2) fills them from tables_[2];
    // in the other order the typing would be lost.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        keepShown();
        showTable(row);
    });
    connect(add, &QPushButton::clicked, this, [this] { addTable(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeTable(); });
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& name) { rename(name); });
    connect(addBand, &QPushButton::clicked, this, [this] {
        AppendGridRow(*bands_, {});
        bands_->setCurrentCell(bands_->rowCount() - 1, 0);
    });
    connect(removeBand, &QPushButton::clicked, this, [this] { RemoveCurrentGridRow(*bands_); });
    // A disabled field keeps its text: keepShown() stores it and Parse() reads it in either mode,
    // so switching the mode back and forth loses nothing.
    auto modeShown = [this](int mode) {
        const bool steps = mode == 1;
        impurityRatio_->setEnabled(!steps);
        for (QLineEdit* edit : {impurityStep_, impurityAbove_, impurityBelow_, impurityCap_})
            edit->setEnabled(steps);
    };
    connect(impurityMode_, qOverload<int>(&QComboBox::currentIndexChanged), this, modeShown);
    // The box already stands at entry 0 and signals only changes, so the first state is set by
    // hand.
    modeShown(0);
}

// The inverse of Parse(): enums become entry positions, numbers become text.
StationTablesEditor::TableTexts StationTablesEditor::Texts(const StationTable& table) {
    TableTexts texts;
    texts.name = FromUtf8(table.name);
    for (const MoistureBand& band : table.bands)
        texts.bands.push_back({CardNumber(band.from), CardNumber(band.to), CardNumber(band.ratio)});
    texts.rejectAbove = CardNumber(table.rejectAbove);
    texts.reach = table.reach == BandReach::WholeExcess ? 0 : 1;
    const StationImpurity& impurity = table.impurity;
    texts.impurityMode = impurity.mode == ImpurityMode::Flat ? 0 : 1;
    texts.impurityRatio = CardNumber(impurity.flatRatio);
    texts.impurityStep = CardNumber(impurity.steps.step);
    texts.impurityAbove = CardNumber(impurity.steps.percentAbove);
    texts.impurityBelow = CardNumber(impurity.steps.percentBelow);
    // An unset cap stays as empty text, which Parse() reads back as no limit.
    if (impurity.steps.capStepsBelow)
        texts.impurityCap = QString::number(*impurity.steps.capStepsBelow);
    return texts;
}

// Reads one table from its texts alone, so tables that are not on screen are parsed the same way.
// It goes on after a fault and returns a table regardless; only `problems` tells whether the table
// is usable.
StationTable StationTablesEditor::Parse(const TableTexts& texts, QStringList& problems) {
    StationTable table;
    table.name = ToUtf8(texts.name.trimmed());
    const QString where = QStringLiteral("规则表") + Quoted(texts.name.trimmed());
    for (int row = 0; row < texts.bands.size(); ++row) {
        const QStringList& band = texts.bands[row];
        const QString bandName = where + QStringLiteral("第%1段的").arg(row + 1);
        // value() gives an empty string for a missing cell, so a row with fewer than three texts
        // is not read out of range.
        table.bands.push_back(
            {ReadCardNumber(band.value(0), bandName + QStringLiteral("起点"), problems),
             ReadCardNumber(band.value(1), bandName + QStringLiteral("终点"), problems),
             ReadCardNumber(band.value(2), bandName + QStringLiteral("比例"), problems)});
    }
    table.rejectAbove =
        ReadCardNumber(texts.rejectAbove, where + QStringLiteral("的拒收水分"), problems);
    table.reach = texts.reach == 0 ? BandReach::WholeExcess : BandReach::PartInBand;
    StationImpurity& impurity = table.impurity;
    impurity.mode = texts.impurityMode == 0 ? ImpurityMode::Flat : ImpurityMode::Steps;
    impurity.flatRatio =
        ReadCardNumber(texts.impurityRatio, where + QStringLiteral("的杂质比例"), problems);
    impurity.steps.step =
        ReadCardNumber(texts.impurityStep, where + QStringLiteral("的杂质每步"), problems);
    impurity.steps.percentAbove =
        ReadCardNumber(texts.impurityAbove, where + QStringLiteral("的杂质每步扣量"), problems);
    impurity.steps.percentBelow =
        ReadCardNumber(texts.impurityBelow, where + QStringLiteral("的杂质每步增量"), problems);
    const QString cap = texts.impurityCap.trimmed();
    if (!cap.isEmpty()) {
        bool ok = false;
        const int steps = cap.toInt(&ok);
        // “ 3 ” gives 3 after the trimming; “0”, “2.5” and a number too large for int are reported
        // and leave the cap unset.
        if (!ok || steps < 1)
            problems << where + QStringLiteral("的杂质增量最多步数") + Quoted(cap) +
                            QStringLiteral("不是正整数");
        else
            impurity.steps.capStepsBelow = steps;
    }
    return table;
}

void StationTablesEditor::show(const std::vector<StationTable>& tables,
                               const StationTable& inForce) {
    tables_.clear();
    int selected = -1;
    for (const StationTable& table : tables) {
        // Only the name decides which table is in force; the contents of `inForce` are not
        // compared. An empty name selects none.
        if (!inForce.name.empty() && table.name == inForce.name)
            selected = static_cast<int>(tables_.size());
        tables_.push_back(Texts(table));
    }
    // tables_ already holds the new tables while the fields still hold an old one. Clearing the
    // list can signal a row change, and keepShown() would then write the old fields over a new
    // table.
    shown_ = -1;
    list_->clear();
    for (const TableTexts& texts : tables_)
        list_->addItem(texts.name);
    fillInForce(selected);
    list_->setCurrentRow(tables_.empty() ? -1 : std::max(selected, 0));
    // setCurrentRow() signals nothing when the row stays the same, as with an empty list staying
    // at -1, so the fields are filled here in any case.
    showTable(list_->currentRow());
}

// Const because read() is const and has to take in the latest typing first; this is why tables_ is
// mutable.
void StationTablesEditor::keepShown() const {
    if (shown_ < 0 || shown_ >= static_cast<int>(tables_.size()))
        return;
    TableTexts& texts = tables_[static_cast<std::size_t>(shown_)];
    texts.name = name_->text();
    texts.bands.clear();
    for (int row = 0; row < bands_->rowCount(); ++row)
        texts.bands.push_back(
            {GridText(*bands_, row, 0), GridText(*bands_, row, 1), GridText(*bands_, row, 2)});
    texts.rejectAbove = rejectAbove_->text();
    texts.reach = reach_->currentIndex();
    texts.impurityMode = impurityMode_->currentIndex();
    texts.impurityRatio = impurityRatio_->text();
    texts.impurityStep = impurityStep_->text();
    texts.impurityAbove = impurityAbove_->text();
    texts.impurityBelow = impurityBelow_->text();
    texts.impurityCap = impurityCap_->text();
}

void StationTablesEditor::showTable(int index) {
    shown_ = -1;  // while the fields are filled, nothing typed is kept
    const bool any = index >= 0 && index < static_cast<int>(tables_.size());
    details_->setEnabled(any);
    // Without a table the fields are filled from an empty TableTexts, which blanks them and puts
    // both boxes at entry 0.
    const TableTexts texts = any ? tables_[static_cast<std::size_t>(index)] : TableTexts{};
    name_->setText(texts.name);
    bands_->setRowCount(0);
    for (const QStringList& band : texts.bands)
        AppendGridRow(*bands_, band);
    rejectAbove_->setText(texts.rejectAbove);
    reach_->setCurrentIndex(texts.reach);
    impurityMode_->setCurrentIndex(texts.impurityMode);
    impurityRatio_->setText(texts.impurityRatio);
    impurityStep_->setText(texts.impurityStep);
    impurityAbove_->setText(texts.impurityAbove);
    impurityBelow_->setText(texts.impurityBelow);
    impurityCap_->setText(texts.impurityCap);
    // Set last: the setText() on the name above calls rename(), which must find no table shown
    // while the fields are being filled.
    shown_ = any ? index : -1;
}

void StationTablesEditor::addTable() {
    keepShown();
    StationTable table = ExampleStationTable();
    table.name = ToUtf8(QStringLiteral("新规则表 %1").arg(tables_.size() + 1));
    tables_.push_back(Texts(table));
    // Entry 0 is “（无）”, so entry minus one is the index in tables_, or -1 for none. The choice is
    // read before fillInForce() clears the box, and the new table is not put in force.
    const int selected = inForce_->currentIndex() - 1;
    list_->addItem(tables_.back().name);
    fillInForce(selected);
    // Signals the row change that shows the new table; tables_ must already contain it, or
    // showTable() would find the index out of range.
    list_->setCurrentRow(list_->count() - 1);
}

void StationTablesEditor::removeTable() {
    const int index = list_->currentRow();
    if (index < 0)
        return;
    // The table in force keeps its place through the removal: with index 2 in force, removing 0
    // makes it 1, removing 3 leaves it 2, and removing 2 itself leaves none in force.
    int selected = inForce_->currentIndex() - 1;
    if (selected == index)
        selected = -1;
    else if (selected > index)
        --selected;
    shown_ = -1;  // the table shown goes: nothing of it is kept
    tables_.erase(tables_.begin() + index);
    // takeItem() hands the item to the caller, hence the delete. It may signal a row counted as
    // before the removal; the showTable() below then shows the row by its final number.
    delete list_->takeItem(index);
    fillInForce(selected);
    showTable(list_->currentRow());
}

void StationTablesEditor::rename(const QString& name) {
    // Runs at each change of the name field, also those made by showTable(), which the -1 in
    // shown_ filters out.
    if (shown_ < 0 || shown_ >= static_cast<int>(tables_.size()) || shown_ >= list_->count())
        return;
    tables_[static_cast<std::size_t>(shown_)].name = name;
    list_->item(shown_)->setText(name);
    inForce_->setItemText(shown_ + 1, name);
}

// `selected` is an index in tables_, -1 for none. Rebuilding the box drops its choice, so a caller
// reads that beforehand and corrects it for added or removed tables.
void StationTablesEditor::fillInForce(int selected) {
    inForce_->clear();
    inForce_->addItem(QStringLiteral("（无）"));
    for (const TableTexts& texts : tables_)
        inForce_->addItem(texts.name);
    inForce_->setCurrentIndex(selected + 1);
}

void StationTablesEditor::read(RuleSettings& settings, FixedDecimal standardMoisture,
                               QStringList& problems) const {
    keepShown();
    settings.stationTables.clear();
    // Emptied first, so that with “（无）” chosen no earlier table remains in force.
    settings.rules.station = StationTable{};
    QStringList names;
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        StationTable table = Parse(tables_[i], problems);
        const QString name = FromUtf8(table.name);
        if (!name.isEmpty() && names.contains(name))
            problems << QStringLiteral("规则表名") + Quoted(name) + QStringLiteral("重复");
        names << name;
        for (const std::string& problem : CheckStationTable(table, standardMoisture))
            problems << QStringLiteral("规则表") + Quoted(name) + QStringLiteral("：") +
                            FromUtf8(problem);
        // The copy has to be made before the table is moved into stationTables below.
        if (static_cast<int>(i) == inForce_->currentIndex() - 1)
            settings.rules.station = table;
        settings.stationTables.push_back(std::move(table));
    }
    // The kind is taken from `settings` as passed in, so the caller sets it before this call.
    // Under another kind, having no table in force is accepted.
    if (settings.rules.kind == RuleKind::Station && inForce_->currentIndex() < 1)
        problems << QStringLiteral("扣量规则为本站规则：请在“在用”中选定一张规则表");
}

}  // namespace velmora
