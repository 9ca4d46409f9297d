// Test support: an exported workbook as an independent reader sees it (openpyxl, through
// read_workbook.py under VELMORA_PYTHON, both defined by the test's build).
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "tests/ui/support/host_command.hpp"

namespace velmora::test {

// The workbook as read_workbook.py prints it; empty on any failure, which is reported in `error`.
inline QJsonObject ReadWorkbook(const QString& path, QString* error) {
    const HostCommandResult reader = RunHostCommand(QStringLiteral(VELMORA_PYTHON),
                                                    {QStringLiteral(VELMORA_READ_WORKBOOK), path});
    if (!reader.succeeded()) {
        *error = QString::fromUtf8(reader.standardError);
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(reader.standardOutput);
    if (!document.isObject())
        *error = QStringLiteral("the reader printed no JSON object");
    return document.object();
}

}  // namespace velmora::test
