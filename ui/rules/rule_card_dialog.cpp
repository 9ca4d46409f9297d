/*
 * Runs the rule card: it fills the editors from the given settings, reads them back as one
 * RuleSettings and saves that on request. The preview, the notice and the save button all go
 * through typedSettings(), so they judge the input by the same checks. stored_ and changed_ move
 * only after a successful save, and EditRuleSettings relies on them to decide whether the caller's
 * settings are replaced.
 */
#include "ui/rules/rule_card_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/documents/posted_notice.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/rules/card_widgets.hpp"
#include "ui/rules/grading_editor.hpp"
#include "ui/rules/rule_preview.hpp"
#include "ui/rules/standards_editor.hpp"
#include "ui/rules/station_tables_editor.hpp"
#include "ui/station/rule_settings_store.hpp"

namespace velmora {

namespace {

// The position in this array is also the index in the rule combo box; the constructor and
// typedSettings() both convert through it.
constexpr RuleKind kRuleChoices[] = {RuleKind::Designed, RuleKind::National2024,
                                     RuleKind::National2010, RuleKind::Station};
// The problems a refusal lists at most; the rest are counted.
constexpr int kProblemsShown = 8;

QString ProblemsText(const QStringList& problems) {
    // Eleven problems give eight lines and then "……另有 3 处".
    QString text = problems.mid(0, kProblemsShown).join(QLatin1Char('\n'));
    if (problems.size() > kProblemsShown)
        text += QStringLiteral("\n……另有 %1 处").arg(problems.size() - kProblemsShown);
    return text;
}

}  // namespace

// The dialog keeps a reference to `store`, which must outlive it, but its own copy of `settings`.
RuleCardDialog::RuleCardDialog(const RuleSettings& settings, QSettings& store, QWidget* parent)
    : QDialog(parent),
      store_(store),
      stored_(settings),
      rule_(Named(new QComboBox(this), QStringLiteral("扣量规则选择"))),
      totals_(Named(new QComboBox(this), QStringLiteral("合计方式"))),
      tabs_(Named(new QTabWidget(this), QStringLiteral("规则分页"))),
      preview_(Named(new RulePreview(this), QStringLiteral("说明与预览"))),
      standards_(Named(new StandardsEditor(this), QStringLiteral("标准值"))),
      stations_(Named(new StationTablesEditor(this), QStringLiteral("本站规则表"))),
      grading_(Named(new GradingEditor(this), QStringLiteral("定等设置"))) {
    setWindowTitle(QStringLiteral("扣量规则"));
    setAccessibleName(QStringLiteral("扣量规则"));
    for (const RuleKind kind : kRuleChoices)
        rule_->addItem(FromUtf8(RuleName(kind)));
    totals_->addItems({QStringLiteral("相加：水分、杂质的百分比都按净重计"),
                       QStringLiteral("依次：杂质按扣除水分后的重量计")});

    auto* choices = new QFormLayout;
    choices->addRow(QStringLiteral("扣量规则："), rule_);
    choices->addRow(QStringLiteral("水分与杂质："), totals_);
    tabs_->addTab(preview_, QStringLiteral("说明与预览"));
    tabs_->addTab(standards_, QStringLiteral("标准值"));
    tabs_->addTab(stations_, QStringLiteral("本站规则表"));
    tabs_->addTab(grading_, QStringLiteral("定等"));

    auto* buttons = new QHBoxLayout;
    QPushButton* notice = MakeButton(QStringLiteral("收购公示…"), this);
    QPushButton* storeButton = MakeButton(QStringLiteral("保存"), this);
    QPushButton* cancel = MakeButton(QStringLiteral("取消"), this);
    buttons->addWidget(notice);
    buttons->addStretch();
    buttons->addWidget(storeButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    resize(860, 660);

    // A kind that is not among the choices leaves the combo box on its first entry. The selection
    // and the editors are filled before any signal is connected, so the preview is not computed
    // from a half-filled card.
    for (std::size_t i = 0; i < std::size(kRuleChoices); ++i)
        if (kRuleChoices[i] == settings.rules.kind)
            rule_->setCurrentIndex(static_cast<int>(i));
    // Index 0 is the additive mode and 1 the sequential one; typedSettings() reads the same two
    // positions back.
    totals_->setCurrentIndex(settings.rules.totals == TotalsMode::Additive ? 0 : 1);
    standards_->show(settings.standards);
    stations_->show(settings.stationTables, settings.rules.station);
    grading_->show(settings.grading, settings.gradeTables);

    connect(storeButton, &QPushButton::clicked, this, [this] { OnStoreClicked(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(notice, &QPushButton::clicked, this, [this] { OnNoticeClicked(); });
    connect(rule_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { refreshPreview(); });
    connect(totals_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { refreshPreview(); });
    // The preview is not told of edits made on the other tabs, so it reads them when its own tab
    // comes to the front.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs_->widget(index) == preview_)
            refreshPreview();
    });
    refreshPreview();
}

std::optional<RuleSettings> RuleCardDialog::typedSettings(QStringList& problems) const {
    RuleSettings settings;
    // A combo box without a selection reports -1, which must not reach the array; it counts as the
    // first choice.
    settings.rules.kind = kRuleChoices[std::max(rule_->currentIndex(), 0)];
    settings.rules.totals =
        totals_->currentIndex() == 1 ? TotalsMode::Sequential : TotalsMode::Additive;
    // The standards are read first because HighestStandardMoisture is handed the settings they
    // have just been put into, and its result goes to the station tables' reading.
    settings.standards = standards_->read(problems);
    stations_->read(settings, HighestStandardMoisture(settings), problems);
    grading_->read(settings, problems);
    // Tested only after all three editors have been read, so the operator sees the problems of
    // every tab at once.
    if (!problems.isEmpty())
        return std::nullopt;
    return settings;
}

void RuleCardDialog::refreshPreview() {
    QStringList problems;
    // The second argument is bound by reference, so show() sees the list that typedSettings()
    // filled whichever argument is evaluated first.
    preview_->show(typedSettings(problems), problems);
}

void RuleCardDialog::OnStoreClicked() {
    QStringList problems;
    const std::optional<RuleSettings> typed = typedSettings(problems);
    if (!typed) {
        QMessageBox::warning(this, QStringLiteral("扣量规则"),
                             QStringLiteral("规则没有保存，请改正：\n") + ProblemsText(problems));
        return;
    }
    // Nothing to write: the card closes as accepted, but changed_ stays false and EditRuleSettings
    // reports no change.
    if (SameRuleSettings(*typed, stored_)) {
        accept();
        return;
    }
    // On failure the card stays open with everything typed still in it, and stored_ keeps the
    // previous settings.
    if (!SaveRuleSettings(store_, *typed)) {
        QMessageBox::critical(this, QStringLiteral("错误"),
                              QStringLiteral("扣量规则无法写入设置文件：") + store_.fileName());
        return;
    }
    stored_ = *typed;
    changed_ = true;
    accept();
}

void RuleCardDialog::OnNoticeClicked() {
    QStringList problems;
    const std::optional<RuleSettings> typed = typedSettings(problems);
    if (!typed) {
        QMessageBox::warning(
            this, QStringLiteral("扣量规则"),
            QStringLiteral("规则有误，无法公示，请改正：\n") + ProblemsText(problems));
        return;
    }
    // The notice is made from what is typed now, whether or not it has been saved.
    ShowPostedNotice(this, *typed);
}

bool EditRuleSettings(QWidget* owner, RuleSettings& settings, QSettings& store) {
    RuleCardDialog card(settings, store, owner);
    card.exec();
    // The result of exec() would not do here, since the card is also accepted when nothing
    // differed. `settings` is left untouched unless a save succeeded.
    if (!card.changed())
        return false;
    settings = card.storedSettings();
    return true;
}

}  // namespace velmora
