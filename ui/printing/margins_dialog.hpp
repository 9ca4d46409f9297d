// The margins dialog of the print preview: seven margins in tenths of a millimetre.
#pragma once

#include <QDialog>
#include <array>

#include "ui/printing/page_setup.hpp"

class QSpinBox;
class QPushButton;

namespace velmora {

class MarginsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit MarginsDialog(const PrintMargins& margins, QWidget* parent = nullptr);

    // The fields' values (each held between 0 and 999).
    PrintMargins margins() const;

    // The fields in the order 上, 下, 左, 右, 页眉, 页脚, 表头与表格间隔.
    static constexpr int kFieldCount = 7;
    QSpinBox* field(int index) const { return fields_.at(static_cast<std::size_t>(index)); }
    QPushButton* defaultsButton() const { return defaults_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  private:
    void setFields(const PrintMargins& margins);

    std::array<QSpinBox*, kFieldCount> fields_{};
    QPushButton* defaults_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace velmora
