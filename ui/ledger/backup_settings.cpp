/*
 * Moves the backup settings between the station's settings file, the dialog and the running
 * session. At start-up LoadBackupSettings reads them, hands them to the session and then names the
 * values it had to replace. EditBackupSettings reads the same values into the dialog and, once
 * that is accepted, writes them to the file and applies them to the session. Reading repairs bad
 * values, while the dialog refuses a bad folder, so what reaches the session has an empty or
 * absolute second folder.
 */
#include "ui/ledger/backup_settings.hpp"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/ledger/ledger_face.hpp"
#include "ui/platform/station_settings.hpp"
#include "ui/station/ledger_session.hpp"
#include "ui/station/settings_keys.hpp"

namespace velmora {
namespace {

// A whole number within [low, high] as kept, or the default with the problem named.
int ReadCount(QSettings& settings, const QString& key, const QString& name, int low, int high,
              int fallback, QStringList& problems) {
    // A key that was never written gives an invalid QVariant and takes the default silently. A key
    // that is present but empty is different: its text fails toInt, so it is reported as a
    // problem.
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return fallback;
    bool isNumber = false;
    // Going through text lets hand-edited values with blanks pass: " 30 " is read as 30. With the
    // daily range 1 to 366, "400" and "abc" both fall through to the message, the first by range,
    // the second because isNumber stays false.
    const int count = value.toString().trimmed().toInt(&isNumber);
    if (isNumber && count >= low && count <= high)
        return count;
    problems << QStringLiteral("%1“%2”不是 %3 到 %4 之间的整数，改用默认的 %5。")
                    .arg(name, value.toString())
                    .arg(low)
                    .arg(high)
                    .arg(fallback);
    return fallback;
}

}  // namespace

std::unique_ptr<QSettings> StationSettings() {
    return OpenStationSettings();
}

BackupSettings ReadBackupSettings(QSettings& settings, QStringList& problems) {
    BackupSettings backup;
    // The fallbacks come from a default-constructed BackupGenerations, so a change of defaults
    // belongs in that type. ReadCount returns them without checking them against the ranges.
    const ledger::BackupGenerations defaults;
    backup.generations.daily =
        ReadCount(settings, settings_keys::kDailyGenerations, QStringLiteral("按日保留的备份数"),
                  kMinDailyGenerations, kMaxDailyGenerations, defaults.daily, problems);
    backup.generations.monthly =
        ReadCount(settings, settings_keys::kMonthlyGenerations, QStringLiteral("按月保留的备份数"),
                  kMinMonthlyGenerations, kMaxMonthlyGenerations, defaults.monthly, problems);
    const QString folder = settings.value(settings_keys::kSecondBackupFolder).toString().trimmed();
    // Only the form of the path is checked, not whether the folder exists, so a USB stick that is
    // unplugged at start-up does not lose the setting. A relative path is named in problems and
    // secondFolder stays empty, which means no second backup.
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder)) {
        // cleanPath gives one spelling per folder: "E:/a/../backup/" becomes "E:/backup".
        backup.secondFolder = QDir::cleanPath(folder);
    } else if (!folder.isEmpty()) {
        problems << QStringLiteral("第二备份文件夹“%1”不是完整的路径，这次不备份到第二个地方。")
                        .arg(folder);
    }
    return backup;
}

void WriteBackupSettings(QSettings& settings, const BackupSettings& backup) {
    settings.setValue(settings_keys::kSecondBackupFolder, backup.secondFolder);
    settings.setValue(settings_keys::kDailyGenerations, backup.generations.daily);
    settings.setValue(settings_keys::kMonthlyGenerations, backup.generations.monthly);
    // sync writes the values out now; without it QSettings would wait for the event loop or its
    // own destruction.
    settings.sync();
}

void ApplyBackupSettings(LedgerSession& session, const BackupSettings& backup) {
    session.setSecondBackupFolder(backup.secondFolder);
    session.setBackupGenerations(backup.generations);
}

void LoadBackupSettings(LedgerSession& session) {
    QStringList problems;
    const std::unique_ptr<QSettings> settings = StationSettings();
    // The session gets the usable values and the defaults before any message appears, so it is
    // already set up while the box below waits for an answer.
    ApplyBackupSettings(session, ReadBackupSettings(*settings, problems));
    if (problems.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("备份设置"),
                    QStringLiteral("备份设置中有无法使用的值：\n") + problems.join(u'\n') +
                        QStringLiteral("\n可在收购台账的“备份设置…”中重新设置。"),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("备份设置有误"));
    // The box has no parent, so it is made modal for the whole application explicitly.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

BackupSettingsDialog::BackupSettingsDialog(const BackupSettings& shown, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("备份设置"));
    setObjectName(QStringLiteral("备份设置"));

    // The path is kept with forward slashes and shown with the platform's own; settings() turns it
    // back.
    folder_ = new QLineEdit(QDir::toNativeSeparators(shown.secondFolder), this);
    folder_->setObjectName(QStringLiteral("第二备份文件夹"));
    folder_->setAccessibleName(QStringLiteral("第二备份文件夹"));
    folder_->setPlaceholderText(QStringLiteral("（不用）"));
    auto* choose = new QPushButton(QStringLiteral("选择…"), this);
    choose->setObjectName(QStringLiteral("选择文件夹"));
    choose->setAccessibleName(QStringLiteral("选择文件夹"));
    // Push buttons in a QDialog are auto-default, so this one could take the Enter key over from
    // 确定. The same holds for the clear button below.
    choose->setAutoDefault(false);
    auto* clear = new QPushButton(QStringLiteral("不用"), this);
    clear->setObjectName(QStringLiteral("不用第二备份文件夹"));
    clear->setAccessibleName(QStringLiteral("不用第二备份文件夹"));
    clear->setAutoDefault(false);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(choose);
    folderRow->addWidget(clear);

    const auto spin = [this](const QString& name, int low, int high, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        box->setAccessibleName(name);
        // The range must be set before the value. A new QSpinBox accepts 0 to 99 and setValue
        // clamps, so a kept 200 days would turn into 99 if the two lines were swapped.
        box->setRange(low, high);
        box->setValue(value);
        return box;
    };
    daily_ = spin(QStringLiteral("按日保留"), kMinDailyGenerations, kMaxDailyGenerations,
                  shown.generations.daily);
    monthly_ = spin(QStringLiteral("按月保留"), kMinMonthlyGenerations, kMaxMonthlyGenerations,
                    shown.generations.monthly);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("第二备份文件夹（如U盘）："), folderRow);
    form->addRow(QStringLiteral("按日保留（天）："), daily_);
    form->addRow(QStringLiteral("按月保留（月）："), monthly_);
    auto* note = new QLabel(QStringLiteral("每次备份同时写入第二备份文件夹，并同样检查；"
                                           "两处都按上面的份数保留旧备份。"),
                            this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("取消"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);

    connect(choose, &QPushButton::clicked, this, [this] { OnChooseFolderClicked(); });
    // An empty box is the dialog's way of saying that there is no second folder; settings()
    // returns an empty string for it.
    connect(clear, &QPushButton::clicked, folder_, &QLineEdit::clear);
    // Connected to the check instead of accept(), so that a bad folder keeps the dialog open with
    // the user's entries.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnAcceptClicked(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Reads the widgets as they stand, so before acceptance the folder may still be relative or
// missing. After exec() has returned Accepted it is either empty or an absolute path that was a
// directory at that moment.
BackupSettings BackupSettingsDialog::settings() const {
    BackupSettings backup;
    const QString folder = folder_->text().trimmed();
    backup.secondFolder =
        folder.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(folder));
    backup.generations.daily = daily_->value();
    backup.generations.monthly = monthly_->value();
    return backup;
}

void BackupSettingsDialog::OnChooseFolderClicked() {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("选择第二备份文件夹"), folder_->text());
    // A cancelled chooser returns an empty string, which must not wipe the folder already entered.
    if (!chosen.isEmpty())
        folder_->setText(QDir::toNativeSeparators(chosen));
}

void BackupSettingsDialog::OnAcceptClicked() {
    // Checks the cleaned path from settings(), the same text that EditBackupSettings later writes,
    // and not the raw text of the box.
    const QString folder = settings().secondFolder;
    // This test comes first because QFileInfo resolves a relative path against the working
    // directory, so "backup" could pass the next test by chance.
    if (!folder.isEmpty() && !QDir::isAbsolutePath(folder)) {
        QMessageBox::warning(this, QStringLiteral("备份设置"),
                             QStringLiteral("第二备份文件夹要写完整的路径，或按“选择…”选择。"));
        folder_->setFocus();
        return;
    }
    // isDir is false for a missing folder and also for a path that names a file. An empty folder
    // skips both tests and is accepted.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        QMessageBox::warning(
            this, QStringLiteral("备份设置"),
            QStringLiteral("第二备份文件夹“%1”不存在：请插好U盘，或按“选择…”选择。")
                .arg(QDir::toNativeSeparators(folder)));
        folder_->setFocus();
        return;
    }
    accept();
}

void EditBackupSettings(QWidget* owner, LedgerSession& session) {
    const std::unique_ptr<QSettings> settings = StationSettings();
    QStringList problems;  // the session's load told them already; the dialog shows defaults
    BackupSettingsDialog dialog(ReadBackupSettings(*settings, problems), owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog is a local object that outlives exec(), so its widgets can still be read here.
    // Cancelling returns above, before the file or the session is touched.
    const BackupSettings chosen = dialog.settings();
    WriteBackupSettings(*settings, chosen);
    ApplyBackupSettings(session, chosen);
}

}  // namespace velmora
