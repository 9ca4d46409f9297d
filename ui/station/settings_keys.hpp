// The keys of the station's settings file (OpenStationSettings: one INI file for the rules, the
// backups and the scale), each spelled here once, with where its default comes from. The rules'
// group holds a document of its own, versioned by its "format" key, that the rule store reads
// and writes whole (rule_settings_store); the backups' and the scale's keys are listed one by one.
#pragma once

#include <QString>

namespace velmora::settings_keys {

// The groups that hold a document of their own.
inline const QString kRules = QStringLiteral("rules");
inline const QString kScale = QStringLiteral("scale");

// The backups, in the group "backup" (defaults: no second folder, ledger::BackupGenerations'
// counts).
inline const QString kSecondBackupFolder = QStringLiteral("backup/secondFolder");
inline const QString kDailyGenerations = QStringLiteral("backup/dailyGenerations");
inline const QString kMonthlyGenerations = QStringLiteral("backup/monthlyGenerations");

// The scale, inside the group kScale (and at the top of a scale's own settings file); defaults:
// ScaleSettings' and StabilitySettings' members. No port name: no scale.
inline const QString kPortName = QStringLiteral("port/name");
inline const QString kPortBaud = QStringLiteral("port/baud");
inline const QString kPortDataBits = QStringLiteral("port/dataBits");
inline const QString kPortParity = QStringLiteral("port/parity");
inline const QString kPortStopBits = QStringLiteral("port/stopBits");
inline const QString kPortSerialNumber = QStringLiteral("port/serialNumber");
inline const QString kPortVendorId = QStringLiteral("port/vendorId");
inline const QString kPortProductId = QStringLiteral("port/productId");
inline const QString kIndicatorFormat = QStringLiteral("indicator/format");
inline const QString kIndicatorPattern = QStringLiteral("indicator/pattern");
inline const QString kStableFrames = QStringLiteral("stability/frames");
inline const QString kStableBandKg = QStringLiteral("stability/bandKg");
inline const QString kStableMinMillis = QStringLiteral("stability/minMillis");
inline const QString kZeroBandKg = QStringLiteral("stability/zeroBandKg");
inline const QString kStaleMillis = QStringLiteral("stability/staleMillis");

}  // namespace velmora::settings_keys
