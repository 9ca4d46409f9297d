#include "tests/ui/support/host_command.hpp"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

namespace velmora::test {
namespace {

HostCommandResult RunChild(const QString& program, const QStringList& arguments, int timeoutMs) {
    HostCommandResult result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    } else {
        result.finished = process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

#ifdef Q_OS_WIN
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The request is the program and its arguments, each ended by a zero byte, written under a
// temporary name and renamed so that the bridge never sees half of it; the bridge answers
// with <id>.out, <id>.err and last <id>.code.
HostCommandResult RunThroughBridge(const QString& bridge, const QString& program,
                                   const QStringList& arguments, int timeoutMs) {
    HostCommandResult result;
    const QString base = QDir(bridge).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QByteArray request = program.toUtf8() + '\0';
    for (const QString& argument : arguments)
        request += argument.toUtf8() + '\0';
    {
        QFile file(base + QStringLiteral(".tmp"));
        if (!file.open(QIODevice::WriteOnly) || file.write(request) != request.size())
            return result;
    }
    if (!QFile::rename(base + QStringLiteral(".tmp"), base + QStringLiteral(".req")))
        return result;

    const QString codePath = base + QStringLiteral(".code");
    QDeadlineTimer deadline(timeoutMs);
    while (!QFile::exists(codePath)) {
        if (deadline.hasExpired())
            return result;
        QThread::msleep(20);
    }
    bool ok = false;
    result.exitCode = ReadAll(codePath).trimmed().toInt(&ok);
    result.finished = ok;
    result.standardOutput = ReadAll(base + QStringLiteral(".out"));
    result.standardError = ReadAll(base + QStringLiteral(".err"));
    for (const char* suffix : {".code", ".out", ".err"})
        QFile::remove(base + QLatin1String(suffix));
    return result;
}
#endif

}  // namespace

HostCommandResult RunHostCommand(const QString& program, const QStringList& arguments,
                                 int timeoutMs) {
#ifdef Q_OS_WIN
    const QString bridge = qEnvironmentVariable("VELMORA_HOST_BRIDGE");
    if (!bridge.isEmpty())
        return RunThroughBridge(bridge, program, arguments, timeoutMs);
    if (program.startsWith(QLatin1Char('/'))) {
        // A Linux program (the Python reader): Wine starts it but cannot wait for it, so the
        // wait would only run out, empty-handed, after the whole time allowed.
        HostCommandResult result;
        result.standardError = "a Linux program (" + program.toUtf8() +
                               ") runs under Wine only through scripts/windows/host-bridge: "
                               "set VELMORA_HOST_BRIDGE, as scripts/test-windows does";
        return result;
    }
#endif
    return RunChild(program, arguments, timeoutMs);
}

}  // namespace velmora::test
