// Test support: small file reads and writes for the tests that check what lands on disk.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace velmora::test {

// Every file in a folder, hidden ones included (a left-over temporary file must show).
inline QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The library's scratch file of a workbook still being written (constant memory mode). On Linux
// it is removed as soon as it is opened and never shows; Windows cannot remove an open file, so
// there the library opens it delete-on-close and it shows as "tmp.XXXXXXXXXX" until the
// workbook is saved or dropped.
#ifdef Q_OS_WIN
constexpr int kScratchFilesPerOpenWorkbook = 1;
#else
constexpr int kScratchFilesPerOpenWorkbook = 0;
#endif

// `names` without the scratch files of open workbooks; their number goes to `count`.
inline QStringList WithoutScratchFiles(QStringList names, int* count) {
    const QRegularExpression scratch(QStringLiteral("^tmp\\.[A-Za-z0-9]{10}$"));
    const auto kept = std::remove_if(names.begin(), names.end(), [&](const QString& name) {
        return scratch.match(name).hasMatch();
    });
    *count = int(names.end() - kept);
    names.erase(kept, names.end());
    return names;
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace velmora::test
