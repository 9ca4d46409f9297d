// The station's backup settings: a second backup folder (a USB stick) and how many daily and
// monthly generations are kept in each folder. Kept in the group "backup" of the station's
// settings file (settings_keys), changed in the dialog "备份设置" of the ledger window.
#pragma once

#include <QDialog>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

#include "ledger/backup_rotation.hpp"

class QLineEdit;
class QSpinBox;

namespace velmora {

class LedgerSession;

struct BackupSettings {
    QString secondFolder;  // empty for none; an absolute path otherwise
    ledger::BackupGenerations generations;
};

// The ranges the dialog and the reading accept.
inline constexpr int kMinDailyGenerations = 1;
inline constexpr int kMaxDailyGenerations = 366;
inline constexpr int kMinMonthlyGenerations = 0;
inline constexpr int kMaxMonthlyGenerations = 120;

// The station's settings file (OpenStationSettings), which the rules share; backups keep
// their values under "backup/".
std::unique_ptr<QSettings> StationSettings();

// The backup settings as kept; a value that is not one the dialog could have written (edited
// by hand, damaged) is replaced by its default and named in `problems`.
BackupSettings ReadBackupSettings(QSettings& settings, QStringList& problems);
void WriteBackupSettings(QSettings& settings, const BackupSettings& backup);

// The settings handed to the session (LoadBackupSettings in ledger_face reads and hands them).
void ApplyBackupSettings(LedgerSession& session, const BackupSettings& backup);

// "备份设置": the second folder (a box and "选择…", "不用第二备份文件夹") and the generations;
// 确定 keeps them, 取消 leaves everything as it was.
class BackupSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit BackupSettingsDialog(const BackupSettings& shown, QWidget* parent = nullptr);
    BackupSettings settings() const;

  private:
    void OnChooseFolderClicked();
    void OnAcceptClicked();

    QLineEdit* folder_;
    QSpinBox* daily_;
    QSpinBox* monthly_;
};

// The dialog on the station's settings, owned by `owner`; on 确定 the settings written and
// handed to the session.
void EditBackupSettings(QWidget* owner, LedgerSession& session);

}  // namespace velmora
