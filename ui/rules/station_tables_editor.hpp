// The rule card's page of the station's own tables (本站规则): several named tables, one of them
// in force; each with its moisture bands (from, to, ratio), reject limit, how a band's ratio
// reaches, and its impurity rule (a flat ratio or steps).
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "core/rule_settings.hpp"

class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace velmora {

class StationTablesEditor final : public QWidget {
  public:
    explicit StationTablesEditor(QWidget* parent = nullptr);

    // The tables and, selected as the one in force, the one named as `inForce`'s name.
    void show(const std::vector<StationTable>& tables, const StationTable& inForce);
    // The tables typed and the one in force into `settings` (stationTables, rules.station);
    // each table checked against `standardMoisture`. What cannot be stored is added to
    // `problems`.
    void read(RuleSettings& settings, FixedDecimal standardMoisture, QStringList& problems) const;

    QListWidget* tableList() const { return list_; }
    QTableWidget* bands() const { return bands_; }

  private:
    // A table as typed, kept while another one is shown.
    struct TableTexts {
        QString name;
        QList<QStringList> bands;
        QString rejectAbove;
        int reach = 0;
        int impurityMode = 0;
        QString impurityRatio;
        QString impurityStep;
        QString impurityAbove;
        QString impurityBelow;
        QString impurityCap;
    };
    static TableTexts Texts(const StationTable& table);
    static StationTable Parse(const TableTexts& texts, QStringList& problems);

    void keepShown() const;
    void showTable(int index);
    void addTable();
    void removeTable();
    void rename(const QString& name);
    void fillInForce(int selected);

    mutable std::vector<TableTexts> tables_;
    int shown_ = -1;
    QListWidget* list_;
    QComboBox* inForce_;
    QLineEdit* name_;
    QTableWidget* bands_;
    QLineEdit* rejectAbove_;
    QComboBox* reach_;
    QComboBox* impurityMode_;
    QLineEdit* impurityRatio_;
    QLineEdit* impurityStep_;
    QLineEdit* impurityAbove_;
    QLineEdit* impurityBelow_;
    QLineEdit* impurityCap_;
    QWidget* details_;
};

}  // namespace velmora
