// 地磅设置: the scale's port (chosen from the system's list, or typed), its line settings, the
// indicator's format or pattern and the stability rules. An empty port means no scale.
#pragma once

#include <QDialog>
#include <QList>

#include "ui/station/scale_port.hpp"
#include "ui/station/scale_settings.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace velmora {

class ScaleSettingsDialog : public QDialog {
  public:
    ScaleSettingsDialog(const ScaleSettings& settings, QList<PortCandidate> ports,
                        QWidget* parent = nullptr);

    // The settings as the dialog shows them (read after it was accepted).
    ScaleSettings settings() const;

  private:
    void check();

    ScaleSettings original_;
    QList<PortCandidate> ports_;
    QComboBox* port_;
    QComboBox* baud_;
    QComboBox* dataBits_;
    QComboBox* parity_;
    QComboBox* stopBits_;
    QComboBox* format_;
    QLineEdit* pattern_;
    QSpinBox* frames_;
    QLineEdit* band_;
    QSpinBox* minMillis_;
    QLineEdit* zeroBand_;
    QSpinBox* staleMillis_;
    QLabel* problem_;
};

}  // namespace velmora
