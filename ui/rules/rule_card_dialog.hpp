// The rule card (扣量规则): the station chooses its rule, how the two deductions add up, the
// varieties' standard values, its own tables, grading and the grade tables; the card shows what
// the rule means and gives for a few readings, and opens the posted notice. Input that cannot
// be used is refused with a message, and nothing is stored.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

#include "core/rule_settings.hpp"

class QComboBox;
class QSettings;
class QTabWidget;

namespace velmora {

class GradingEditor;
class RulePreview;
class StandardsEditor;
class StationTablesEditor;

class RuleCardDialog final : public QDialog {
  public:
    // Shows `settings`; 保存 writes what was typed into `store`.
    RuleCardDialog(const RuleSettings& settings, QSettings& store, QWidget* parent = nullptr);

    // The settings as typed, when every field can be used; otherwise none, and `problems` says
    // why, one sentence each.
    std::optional<RuleSettings> typedSettings(QStringList& problems) const;
    // The settings stored by 保存 (those shown until then).
    const RuleSettings& storedSettings() const { return stored_; }
    bool changed() const { return changed_; }

    RulePreview* preview() const { return preview_; }

  private:
    void OnStoreClicked();
    void OnNoticeClicked();
    void refreshPreview();

    QSettings& store_;
    RuleSettings stored_;
    bool changed_ = false;
    QComboBox* rule_;
    QComboBox* totals_;
    QTabWidget* tabs_;
    RulePreview* preview_;
    StandardsEditor* standards_;
    StationTablesEditor* stations_;
    GradingEditor* grading_;
};

// The rule card from `owner`, modal. True when the operator stored a change: `settings` then
// holds it, and it has been saved to `store`.
bool EditRuleSettings(QWidget* owner, RuleSettings& settings, QSettings& store);

}  // namespace velmora
