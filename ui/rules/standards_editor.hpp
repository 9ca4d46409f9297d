// The rule card's page of the varieties' standard values (标准水分, 标准杂质).
#pragma once

#include <QStringList>
#include <QWidget>

#include "core/rule_settings.hpp"

class QTableWidget;

namespace velmora {

class StandardsEditor final : public QWidget {
  public:
    explicit StandardsEditor(QWidget* parent = nullptr);

    void show(const std::vector<VarietyStandard>& standards);
    // The standards typed; what cannot be stored is added to `problems`.
    std::vector<VarietyStandard> read(QStringList& problems) const;
    QTableWidget* grid() const { return grid_; }

  private:
    QTableWidget* grid_;
};

}  // namespace velmora
