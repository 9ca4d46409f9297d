// Test support: an exported workbook as an independent reader sees it (openpyxl, through
// read_workbook.py under VELMORA_PYTHON, both defined by the test's build).
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace velmora::test {

// The workbook as read_workbook.py prints it; empty on any failure, which is reported in `error`.
inline QJsonObject ReadWorkbook(const QString& path, QString* error) {
    QProcess reader;
    reader.start(QStringLiteral(VELMORA_PYTHON), {QStringLiteral(VELMORA_READ_WORKBOOK), path});
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        *error = QString::fromUtf8(reader.readAllStandardError());
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(reader.readAllStandardOutput());
    if (!document.isObject())
        *error = QStringLiteral("the reader printed no JSON object");
    return document.object();
}

}  // namespace velmora::test
